#include "platform/linux/x11/x11_requestor_windows.h"

namespace tellavox {

xcb_window_t X11RequestorWindows::Take() {
  if (!spare_.empty()) {
    xcb_window_t w = spare_.back();
    spare_.pop_back();
    return w;
  }
  xcb_window_t w = xcb_generate_id(c_);
  uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c_, 0, w, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
  ++made_;
  return w;
}

void X11RequestorWindows::Destroy(xcb_window_t window) {
  xcb_destroy_window(c_, window);
  --made_;
}

void X11RequestorWindows::DestroySpare() {
  for (xcb_window_t w : spare_) Destroy(w);
  spare_.clear();
}

}  // namespace tellavox
