// A disk that syncs slowly, as a network home folder does: fsync and
// fdatasync wait TWOPORT_SYNC_DELAY_MS (500 unless set) before they sync.
// Loaded with LD_PRELOAD; twoport_slow_sync_delay_ms tells a test it is in.
#include <dlfcn.h>
#include <time.h>

#include <cstdlib>

extern "C" {

int twoport_slow_sync_delay_ms(void) {
  const char* set = std::getenv("TWOPORT_SYNC_DELAY_MS");
  return set != nullptr && *set != '\0' ? std::atoi(set) : 500;
}

static void Wait() {
  const int ms = twoport_slow_sync_delay_ms();
  timespec delay = {ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&delay, &delay) != 0) {
  }
}

int fdatasync(int fd) {
  static int (*real)(int) = nullptr;
  if (real == nullptr) real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
  Wait();
  return real(fd);
}

int fsync(int fd) {
  static int (*real)(int) = nullptr;
  if (real == nullptr) real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  Wait();
  return real(fd);
}

}  // extern "C"
