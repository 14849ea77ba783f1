# Writes the enumerations header from enumerations.txt.
# cmake -DINPUT=<table> -DOUTPUT=<header> -P generate_enums.cmake
file(STRINGS ${INPUT} lines)
set(types "")
set(tables "")
set(list "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REPLACE " " ";" words "${line}")
  list(POP_FRONT words name)
  set(enumerators "")
  set(members "")
  foreach(pair IN LISTS words)
    if(NOT pair MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(-?[0-9]+)$")
      message(FATAL_ERROR "${INPUT}: bad member '${pair}' in ${name}")
    endif()
    string(APPEND enumerators "    ${CMAKE_MATCH_1} = ${CMAKE_MATCH_2},\n")
    string(APPEND members "    {u\"${CMAKE_MATCH_1}\", ${CMAKE_MATCH_2}},\n")
  endforeach()
  string(APPEND types "enum ${name} : std::int32_t {\n${enumerators}};\n\n")
  string(APPEND tables "inline constexpr EnumMember k${name}Members[] = {\n${members}};\n")
  string(APPEND list "    {u\"${name}\", k${name}Members},\n")
endforeach()
set(text "// Generated from enumerations.txt by generate_enums.cmake: edit the table, not this file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vesk::cvo {

${types}struct EnumMember {
    std::u16string_view name;
    std::int32_t value;
};

struct Enumeration {
    std::u16string_view name;
    std::span<const EnumMember> members; // in declaration order
};

${tables}
inline constexpr Enumeration kEnumerations[] = {
${list}};

} // namespace vesk::cvo
")
file(WRITE ${OUTPUT}.tmp "${text}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
