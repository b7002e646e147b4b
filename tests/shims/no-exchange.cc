// A file system as FAT is to --assign, put before libc with LD_PRELOAD:
// no hard links, no renameat2 exchange. The fallbacks must then give the
// same folder.
#include <errno.h>
#include <stdio.h>

extern "C" {

int renameat2(int, const char*, int, const char*, unsigned int) {
  errno = EINVAL;
  return -1;
}

int link(const char*, const char*) {
  errno = EPERM;
  return -1;
}
}
