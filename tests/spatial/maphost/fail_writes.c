// Preloaded into a program under test: every write to a file whose path ends with
// $VESK_FAIL_WRITES_TO fails with EIO, as on a failing disk that still has room. Both the
// stdio and the plain write calls are caught.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int Failing(int fd) {
    const char* suffix = getenv("VESK_FAIL_WRITES_TO");
    if (suffix == NULL || *suffix == '\0' || fd < 0) return 0;
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return 0;
    path[n] = '\0';
    const size_t a = (size_t)n, b = strlen(suffix);
    return a >= b && strcmp(path + a - b, suffix) == 0;
}

// The next definition of a symbol, the library's own (a function pointer read from dlsym's
// object pointer without a cast that ISO C forbids).
static void* Next(const char* name) {
    return dlsym(RTLD_NEXT, name);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* file) {
    static size_t (*real)(const void*, size_t, size_t, FILE*);
    if (real == NULL) {
        void* found = Next("fwrite");
        memcpy(&real, &found, sizeof real);
    }
    if (Failing(fileno(file))) {
        errno = EIO;
        return 0;
    }
    return real(data, size, count, file);
}

ssize_t write(int fd, const void* data, size_t size) {
    static ssize_t (*real)(int, const void*, size_t);
    if (real == NULL) {
        void* found = Next("write");
        memcpy(&real, &found, sizeof real);
    }
    if (Failing(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd, data, size);
}
