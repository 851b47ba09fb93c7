# The platform interfaces alone, header only: what the program needs from the desktop and the
# network. net/ and the fakes link this; the real implementations (platform/CMakeLists.txt)
# link it too.
add_library(tellavox_platform_interface INTERFACE
  ${CMAKE_CURRENT_LIST_DIR}/http.h
  ${CMAKE_CURRENT_LIST_DIR}/clipboard.h
  ${CMAKE_CURRENT_LIST_DIR}/codepage.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/process.h
  ${CMAKE_CURRENT_LIST_DIR}/url_opener.h
  ${CMAKE_CURRENT_LIST_DIR}/accent.h
  ${CMAKE_CURRENT_LIST_DIR}/phonemiser.h
  ${CMAKE_CURRENT_LIST_DIR}/sound.h
  ${CMAKE_CURRENT_LIST_DIR}/speech.h
  ${CMAKE_CURRENT_LIST_DIR}/window_frame.h
  ${CMAKE_CURRENT_LIST_DIR}/mapped_file.h
)
target_link_libraries(tellavox_platform_interface INTERFACE tellavox_text)

# Code pages through glibc iconv: no Qt, so lookup/ converts a page with it in every build.
add_library(tellavox_codepage STATIC ${CMAKE_CURRENT_LIST_DIR}/linux/codepage_iconv.cpp)
target_link_libraries(tellavox_codepage PUBLIC tellavox_platform_interface tellavox_text
  PRIVATE tellavox_warnings)

# Read-only mappings of the data the program brings (no Qt): lookup/ searches its pronouncing
# dictionary in place in every build.
add_library(tellavox_mapped_file STATIC ${CMAKE_CURRENT_LIST_DIR}/linux/mapped_file_posix.cpp)
target_link_libraries(tellavox_mapped_file PUBLIC tellavox_platform_interface
  PRIVATE tellavox_warnings)
