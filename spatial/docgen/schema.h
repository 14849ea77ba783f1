// The three tables of the document database. Rows are written by column position, so the
// order of the columns is part of the file's format and every writer takes it from here.
#pragma once

#include "platform/data/connection.h"

#include <array>
#include <string_view>

namespace vesk::spatial::docgen {

inline constexpr std::string_view kDocTable = "CVIT_DOC";
inline constexpr std::string_view kNodeTable = "CVIT_NODE";
inline constexpr std::string_view kLinkTable = "CVIT_LINK";

inline constexpr std::array<std::string_view, 4> kDocColumns = {"DOCID", "DOCNAME", "BUILD_MODE",
                                                                "SUBTYPE_MODE"};
inline constexpr std::array<std::string_view, 10> kNodeColumns = {
    "NODEID", "DOCID", "EID", "CLASSID", "OID", "SUBID", "X", "Y", "STATE", "SUBTYPE"};
inline constexpr std::array<std::string_view, 16> kLinkColumns = {
    "LINKID",  "DOCID",   "EID",   "CLASSID", "OID",   "SUBID", "FROMEID", "FROMCID",
    "FROMOID", "FROMSID", "TOEID", "TOCID",   "TOOID", "TOSID", "STATE",   "SUBTYPE"};

inline constexpr std::size_t kDocNameLength = 50;
inline constexpr std::size_t kSubtypeLength = 25;

// Row states.
inline constexpr int kStateGone = 0;
inline constexpr int kStateCurrent = 1;
inline constexpr int kStateRefreshing = 3;

// Creates each table the database lacks, in the back end's dialect. A table that exists but
// does not start with the expected columns, in order, is refused (data::Error naming it).
void EnsureTables(data::Connection& db);

// The first `length` characters of a UTF-8 text (whole code points).
std::string CutCharacters(std::string_view utf8, std::size_t length);

} // namespace vesk::spatial::docgen
