// Loaded with LD_PRELOAD, makes a program under test meet a failing disk without mounting one,
// so that its tests need no mount namespace, no privilege and no file system of their own:
// - VESK_FULL_DISK_FOLDER (an absolute name) behaves as a full file system: files are still made
//   there, but every write into a regular file opened below it fails with ENOSPC (the descriptor
//   is swapped for one of /dev/full), and statvfs and statfs report no free block there;
// - every write to a file whose path ends with VESK_FAIL_WRITES_TO fails with EIO, as on a
//   failing disk that still has room. Both the stdio and the plain write calls are caught.
// Unset, a variable leaves its part inert.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

// The next definition of a function (the C library's, or the sanitizers' interceptor's), read
// through a union from dlsym's object pointer since ISO C casts none to a function pointer.
#define NEXT(name)                                                                                 \
    ((union {                                                                                      \
         void* object;                                                                             \
         __typeof__(&name) function;                                                               \
     }){.object = dlsym(RTLD_NEXT, #name)}                                                         \
         .function)

// The name lexically cleaned: no ".", "..", or doubled "/". In place; the result is absolute.
static void Clean(char* name) {
    char* out = name;
    const char* in = name;
    while (*in) {
        while (*in == '/')
            ++in;
        const char* end = strchrnul(in, '/');
        const size_t n = (size_t)(end - in);
        if (n == 0 || (n == 1 && in[0] == '.')) {
        } else if (n == 2 && in[0] == '.' && in[1] == '.') {
            while (out > name && *--out != '/') {
            }
        } else {
            *out++ = '/';
            memmove(out, in, n);
            out += n;
        }
        in = end;
    }
    if (out == name) *out++ = '/';
    *out = '\0';
}

// Whether the name, taken from the folder of dirfd, lies in the full folder.
static int Below(int dirfd, const char* name) {
    const char* full = getenv("VESK_FULL_DISK_FOLDER");
    if (full == NULL || full[0] != '/' || name == NULL) return 0;
    char path[PATH_MAX * 2];
    size_t at = 0;
    if (name[0] != '/') {
        if (dirfd == AT_FDCWD) {
            if (getcwd(path, PATH_MAX) == NULL) return 0;
        } else {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            const ssize_t n = readlink(link, path, PATH_MAX - 1);
            if (n <= 0) return 0;
            path[n] = '\0';
        }
        at = strlen(path);
        path[at++] = '/';
    }
    if (at + strlen(name) >= sizeof path) return 0;
    strcpy(path + at, name);
    Clean(path);
    char folder[PATH_MAX];
    if (strlen(full) >= sizeof folder) return 0;
    strcpy(folder, full);
    Clean(folder);
    const size_t n = strlen(folder);
    return strncmp(path, folder, n) == 0 && (path[n] == '/' || path[n] == '\0' || n == 1);
}

// Swaps a descriptor open for writing on a regular file below the full folder for one of
// /dev/full: the file exists, as on a full disk, and no byte reaches it.
static int Fill(int fd, int dirfd, const char* name, int flags) {
    if (getenv("VESK_FULL_DISK_FOLDER") == NULL || fd < 0 || (flags & O_ACCMODE) == O_RDONLY ||
        (flags & O_PATH))
        return fd;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !Below(dirfd, name)) return fd;
    const int saved = errno;
    const int full = NEXT(open)("/dev/full", (flags & O_ACCMODE) | O_CLOEXEC);
    if (full >= 0) {
        dup3(full, fd, flags & O_CLOEXEC);
        close(full);
    }
    errno = saved;
    return fd;
}

static int Mode(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, int) : 0;
}

int open(const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int mode = Mode(flags, args);
    va_end(args);
    return Fill(NEXT(open)(name, flags, mode), AT_FDCWD, name, flags);
}

int open64(const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int mode = Mode(flags, args);
    va_end(args);
    return Fill(NEXT(open64)(name, flags, mode), AT_FDCWD, name, flags);
}

int openat(int dirfd, const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int mode = Mode(flags, args);
    va_end(args);
    return Fill(NEXT(openat)(dirfd, name, flags, mode), dirfd, name, flags);
}

int openat64(int dirfd, const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int mode = Mode(flags, args);
    va_end(args);
    return Fill(NEXT(openat64)(dirfd, name, flags, mode), dirfd, name, flags);
}

int creat(const char* name, mode_t mode) {
    return Fill(NEXT(creat)(name, mode), AT_FDCWD, name, O_WRONLY);
}

int creat64(const char* name, mode_t mode) {
    return Fill(NEXT(creat64)(name, mode), AT_FDCWD, name, O_WRONLY);
}

// What fortified callers call instead of open and openat.
int __open_2(const char* name, int flags) {
    return Fill(NEXT(__open_2)(name, flags), AT_FDCWD, name, flags);
}

int __open64_2(const char* name, int flags) {
    return Fill(NEXT(__open64_2)(name, flags), AT_FDCWD, name, flags);
}

int __openat_2(int dirfd, const char* name, int flags) {
    return Fill(NEXT(__openat_2)(dirfd, name, flags), dirfd, name, flags);
}

int __openat64_2(int dirfd, const char* name, int flags) {
    return Fill(NEXT(__openat64_2)(dirfd, name, flags), dirfd, name, flags);
}

// The C library's streams open their files inside it, out of reach of the functions above.
static FILE* FillStream(FILE* stream, const char* name, const char* mode) {
    if (stream == NULL || strpbrk(mode, "wa+") == NULL) return stream;
    Fill(fileno(stream), AT_FDCWD, name, O_RDWR | (strchr(mode, 'e') ? O_CLOEXEC : 0));
    return stream;
}

FILE* fopen(const char* name, const char* mode) {
    return FillStream(NEXT(fopen)(name, mode), name, mode);
}

FILE* fopen64(const char* name, const char* mode) {
    return FillStream(NEXT(fopen64)(name, mode), name, mode);
}

FILE* freopen(const char* name, const char* mode, FILE* stream) {
    return FillStream(NEXT(freopen)(name, mode, stream), name, mode);
}

FILE* freopen64(const char* name, const char* mode, FILE* stream) {
    return FillStream(NEXT(freopen64)(name, mode, stream), name, mode);
}

int statvfs(const char* name, struct statvfs* room) {
    const int status = NEXT(statvfs)(name, room);
    if (status == 0 && Below(AT_FDCWD, name)) room->f_bfree = room->f_bavail = 0;
    return status;
}

int statvfs64(const char* name, struct statvfs64* room) {
    const int status = NEXT(statvfs64)(name, room);
    if (status == 0 && Below(AT_FDCWD, name)) room->f_bfree = room->f_bavail = 0;
    return status;
}

int statfs(const char* name, struct statfs* room) {
    const int status = NEXT(statfs)(name, room);
    if (status == 0 && Below(AT_FDCWD, name)) room->f_bfree = room->f_bavail = 0;
    return status;
}

int statfs64(const char* name, struct statfs64* room) {
    const int status = NEXT(statfs64)(name, room);
    if (status == 0 && Below(AT_FDCWD, name)) room->f_bfree = room->f_bavail = 0;
    return status;
}

// Whether writes to the descriptor fail with EIO: its file's path ends with VESK_FAIL_WRITES_TO.
static int Failing(int fd) {
    const char* suffix = getenv("VESK_FAIL_WRITES_TO");
    if (suffix == NULL || *suffix == '\0' || fd < 0) return 0;
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return 0;
    path[n] = '\0';
    const size_t a = (size_t)n, b = strlen(suffix);
    return a >= b && strcmp(path + a - b, suffix) == 0;
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* file) {
    if (Failing(fileno(file))) {
        errno = EIO;
        return 0;
    }
    return NEXT(fwrite)(data, size, count, file);
}

ssize_t write(int fd, const void* data, size_t size) {
    if (Failing(fd)) {
        errno = EIO;
        return -1;
    }
    return NEXT(write)(fd, data, size);
}
