#include "app/connectivity.h"

namespace tellavox {

int CheckInternetConnection(Internet& internet, const Text& testUrl) {
  if (!internet.GetConnectedState()) return 0;
  InternetHandle session = internet.Open("test", kInternetOpenTypePreconfig, nullptr, nullptr, 0);
  if (session == 0) return 0;
  int result = 0;
  InternetHandle request =
      internet.OpenUrl(session, testUrl.CStr(), nullptr, 0, kInternetFlagReload, 0);
  if (request != 0) {
    internet.CloseHandle(request);
    result = 1;
  }
  internet.CloseHandle(session);
  return result;
}

}  // namespace tellavox
