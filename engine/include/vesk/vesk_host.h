/* Running the engine's windows from a C program or another toolkit.

   Engine windows (FCreateWindow, the legend window, the magnifier) have no
   screen of their own: each keeps its client area as pixels, and everything
   that happens to it, posted engine actions (FSendEvent, the built-in tools'
   reports, selection changes) included, waits in one queue until the host
   pumps it. A host therefore:

     - injects what the user does (pointer, keys, size, focus, close) with
       the FHost... calls below, naming the window by its handle
       (FGetWindowHandle); input is queued behind what is already waiting;
     - calls FHostPump after input, after engine calls that draw or post, and
       when FHostNextTimerDelay says a timer is due; event procedures
       (FAddEventProcedure) run inside FHostPump;
     - reads the window's pixels with FHostGetPicture to show them.

   Every call is made on the thread that opened the engine. Coordinates are
   client pixels of the named window, x to the right and y downward. The
   calls answer 0 for a handle that names no live window. */
#ifndef VESK_VESK_HOST_H
#define VESK_VESK_HOST_H

#include "vesk/types.h"

/* Buttons of FHostMouseButton. */
enum FHostButton { F_HOST_BUTTON_LEFT = 0, F_HOST_BUTTON_RIGHT = 1, F_HOST_BUTTON_MIDDLE = 2 };

/* Virtual-key codes of FHostKey for the keys the built-in tools read; a
   letter or digit key is its upper-case ASCII code ('A', '0'). */
enum FHostKeyCode {
    F_HOST_KEY_BACK = 0x08,
    F_HOST_KEY_TAB = 0x09,
    F_HOST_KEY_RETURN = 0x0D,
    F_HOST_KEY_SHIFT = 0x10,
    F_HOST_KEY_CONTROL = 0x11,
    F_HOST_KEY_ALT = 0x12,
    F_HOST_KEY_ESCAPE = 0x1B,
    F_HOST_KEY_SPACE = 0x20,
    F_HOST_KEY_LEFT = 0x25,
    F_HOST_KEY_UP = 0x26,
    F_HOST_KEY_RIGHT = 0x27,
    F_HOST_KEY_DOWN = 0x28,
    F_HOST_KEY_DELETE = 0x2E
};

/* A window's client pixels, top row first: `height` rows of `stride` bytes,
   each pixel a native-endian 32-bit 0x00RRGGBB (the top byte is not used).
   The pixels belong to the engine and stay valid until the next engine or
   host call. */
typedef struct FHostPicture {
    const uint32_t* pixels;
    int32_t width;
    int32_t height;
    int32_t stride;
} FHostPicture;

/* Dispatches every waiting message (input, posted engine actions, paints,
   due timers) until none is left; answers how many were dispatched. */
VESK_EXTERN_C VESK_API int FHostPump(void);

/* 1 when a message waits, a window has something to paint or a timer is
   due, else 0. */
VESK_EXTERN_C VESK_API int FHostHasPendingWork(void);

/* Milliseconds until the next timer (FSetTimer, the tools' timers) falls
   due, 0 when one is due now, -1 when none runs: how long a host's event
   loop may sleep before it pumps again. */
VESK_EXTERN_C VESK_API int FHostNextTimerDelay(void);

/* The pointer moved to (x, y) of the window; the buttons and keys held are
   those injected last. 1 when queued. */
VESK_EXTERN_C VESK_API int FHostMouseMove(uint32_t window, int x, int y);

/* A button (FHostButton) pressed (down 1) or released (down 0) at (x, y).
   Two presses close in time and place make a double click. 1 when queued,
   0 as well for a button outside FHostButton. */
VESK_EXTERN_C VESK_API int FHostMouseButton(uint32_t window, int button, int down, int x, int y);

/* A key (FHostKeyCode, or a letter or digit) pressed or released. 1 when
   queued, 0 as well for a code outside 1 to 255. */
VESK_EXTERN_C VESK_API int FHostKey(uint32_t window, uint32_t virtualKey, int down);

/* A typed character (one UTF-16 code unit). 1 when queued. */
VESK_EXTERN_C VESK_API int FHostChar(uint32_t window, FChar character);

/* The window's client area is now width x height pixels; the engine hears
   of it at once and the pixels are resized. Call FResizeSpace on the spaces
   shown there to make them follow. 1 when done, 0 for a negative size. */
VESK_EXTERN_C VESK_API int FHostResize(uint32_t window, int width, int height);

/* The window gained (1) or lost (0) the keyboard focus. 1 when done. */
VESK_EXTERN_C VESK_API int FHostFocus(uint32_t window, int gained);

/* The user asked to close the window; its event procedures hear of it at
   the next pump. 1 when queued. */
VESK_EXTERN_C VESK_API int FHostClose(uint32_t window);

/* The window's pixels as they stand (pump first to have them current).
   1 and the picture; 0 and an empty picture for a stale handle or a null
   picture. */
VESK_EXTERN_C VESK_API int FHostGetPicture(uint32_t window, FHostPicture* picture);

#endif
