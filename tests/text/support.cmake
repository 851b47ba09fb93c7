# What tests of other folders share with the text tests: printers that show Text values in
# failure messages, and the literal reference scans the fuzz targets compare with.
add_library(tellavox_text_test_support INTERFACE
  ${CMAKE_CURRENT_LIST_DIR}/text_printers.h
  ${CMAKE_CURRENT_LIST_DIR}/reference_text.h
)
target_link_libraries(tellavox_text_test_support INTERFACE tellavox_text)
