// The windows a selection reader asks owners to write their answers into: a bounded pool,
// each window reused once its owner has answered, so that no owner ever writes into a window
// that is gone while it may still answer.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <vector>

namespace tellavox {

class X11RequestorWindows {
 public:
  /// At most `most` windows, made on c as children of root (both outlive the pool's use).
  X11RequestorWindows(xcb_connection_t* c, xcb_window_t root, size_t most)
      : c_(c), root_(root), most_(most) {}

  /// Whether Take would have to exceed the bound: every window is in use.
  bool Full() const { return spare_.empty() && made_ >= most_; }
  /// A window free for use: a spare one, or a new one that hears its property changes.
  xcb_window_t Take();
  /// The window's owner has answered: free for another use.
  void Give(xcb_window_t window) { spare_.push_back(window); }
  /// A window in use goes for good.
  void Destroy(xcb_window_t window);
  /// The spare windows go (those in use are each Destroyed by their user).
  void DestroySpare();

 private:
  xcb_connection_t* c_;
  xcb_window_t root_;
  size_t most_;
  std::vector<xcb_window_t> spare_;
  size_t made_ = 0;  // made and not destroyed: in use and spare
};

}  // namespace tellavox
