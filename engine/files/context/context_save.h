// The context file's writer, for the saves that hold the file among their own (a session).
#pragma once

#include <vector>

#include "store/record.h"

namespace vesk {

class NetOut;

// The live records of a type, oldest first.
std::vector<Record*> LiveRecordsOldestFirst(int type);

// Writes every section of the context to the stream, objects named by the stream's key type.
// False at the first object without the identifier its references need (checked only while
// checking is on); the caller drops the file then.
bool WriteContext(NetOut& out, bool checking);

} // namespace vesk
