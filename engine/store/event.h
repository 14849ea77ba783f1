// Engine events: an EVENEMENT record with its PARAMEVT parameters, announced by the engine
// message and delivered later, when the message is dispatched. The event mask chooses which
// classes of events are built; deletion under a non-zero mask is deferred to the deletion
// notification.
#pragma once

#include <cstdint>
#include <span>

#include "store/record.h"
#include "vesk/types.h"

namespace vesk {

// ---- Parameters ----

inline FEventParameter EventInt(std::int32_t value) {
    return {.kind = 1, .integer = value};
}
inline FEventParameter EventDouble(double value) {
    return {.kind = 2, .real = value};
}
// The text is copied when the event is posted.
inline FEventParameter EventString(const char16_t* value) {
    return {.kind = 3, .text = value};
}
inline FEventParameter EventObject(void* value) {
    return {.kind = 4, .object = value};
}
inline FEventParameter EventChar(char16_t value) {
    return {.kind = 5, .shortValue = value};
}
inline FEventParameter EventPointer(void* value) {
    return {.kind = 6, .pointer = value};
}
// The handles are copied when the event is posted; null gives an empty list.
inline FEventParameter EventList(FObjectList* value) {
    return {.kind = 7, .list = value};
}
inline FEventParameter EventMarker() {
    return {.kind = 8};
}

// ---- Classes ----

// The event-mask bit that enables the code: its highest set bit for a code below 8192 (32,
// 64, 128, ..., 4096), 8192 for a caller-defined code with bit 0x2000, 0 for the deletion
// notification and for caller-defined codes outside that bit (no class of their own).
int GetEventClassBit(int code);

// Whether an event of the code is built under the current mask. Nothing is built while the
// mask is 0; the deletion notification is built whenever it is not 0.
bool IsEventClassEnabled(int code);

// ---- Posting ----

// Creates the event owned by the target (a space or a net; other records leave it ownerless),
// with the next serial number and a parameter per entry, strings and lists copied, and
// announces it with the engine message. Returns 1 when the message was posted, else 0 (the
// record then waits for a later dispatch to delete it). The caller tests the class first.
int PostEngineEvent(Record* target, int code, std::span<const FEventParameter> params);
// The array form: count parameters read from the array (none when it is null).
int PostEngineEvent(Record* target, int code, int count, const FEventParameter* array);

// The serial number the next event takes; 1 after ResetEventSerial (engine open).
std::int32_t PeekEventSerial();
void ResetEventSerial();

// The live event of that serial number, or null.
Record* FindEventBySerial(std::int32_t serial);
std::int32_t GetEventSerial(const Record* event);
// Parameter number index (0 for the first) of the event, or null.
Record* GetEventParameter(const Record* event, int index);
// Deletes every live event whose serial is below the given one (those posted before it).
void DeleteEventsBefore(std::int32_t serial);
// Deletes every live event; the engine close does.
void DeleteAllEvents();
// Deletes every live event except the deletion notifications, whose deletions are still owed:
// what turning the event mask off does.
void DeleteEventsButDeletionNotices();

// ---- Deferred deletion ----

// Announces the deletion of an object under a non-zero event mask: marks it and its
// dependants as being deleted, so that every operation treats them as absent at once, and
// posts the deletion notification to the default space. The deletion is carried out when the
// notification is dispatched. An object already being deleted is left alone.
void NotifyObjectDeleted(Record* object, int cascade_code);

// Marks the object and, by its kind, its sub-objects and dependants as being deleted, puts
// their graphics out of sight and posts the deletion events the mask asks for.
void MarkDeletedCascade(Record* object, int cascade_code);

// The net an object belongs to: a common record's net, the net itself, a subnet's net, the
// net of a trunk group's first member; null when none.
Record* GetObjectNetForEvents(Record* object);

} // namespace vesk
