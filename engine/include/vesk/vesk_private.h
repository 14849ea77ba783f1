/* Calls the system's own layers make beside the engine's interface. They are
   not part of that interface: other programs keep to vesk.h. */
#ifndef VESK_VESK_PRIVATE_H
#define VESK_VESK_PRIVATE_H

#include "vesk/vesk.h"

/* Every datum of the object at once, in the order FGetUserData looks through
   them: the first `capacity` names and values (as FGetUserData gives them;
   names and strings stay the engine's until the datum changes). Returns how
   many the object holds, which may be more than capacity; -1 when the handle
   names no object. With a null array only the count is given. The document
   layer's refresh compares a row with all of an object's data in one call. */
VESK_EXTERN_C VESK_API int FGetAllUserData(void* object, int capacity, const FChar** names,
                                           FEventParameter* values);

/* The data names[i] = values[i] set on the target as count FSetUserData
   calls would set them, in that order: each value's kind and the field of
   that kind as FGetUserData gives them (1 integer, 2 real, 3 text, 6
   pointer). The target is checked once; each datum is reported and written to
   the call journal as its own FSetUserData call. The document layer gives a
   new object its data in one call. */
VESK_EXTERN_C VESK_API void FSetUserDataList(void* target, int count, const FChar* const* names,
                                             const FEventParameter* values);

/* The box FGetObjectsBoundingBox gives in the space for the objects
   FGetObjectsInNetByType(net, -1) lists, less those whose own FVisibility is
   set to anything but 1, found in one walk of the net without a list. 1 when
   one of them has a graphic there, else 0 and the box all zeros. The view
   commands fit a whole net with it. */
VESK_EXTERN_C VESK_API int FGetNetBoundingBox(void* net, void* space, double* xmin, double* xmax,
                                              double* ymin, double* ymax);

/* A count that moves whenever a graphic is made or deleted or its box or
   status is written: two equal readings tell that no graphic changed between
   them. Reading it makes nothing and leaves FErrorCode as it is. The fit of a
   whole net measures again after its zoom only when it moved. */
VESK_EXTERN_C VESK_API unsigned long long FGetGraphicsStamp(void);

#endif
