// Result codes of the automation runtime. Values are the ones hosts and the
// object model compare against, so they keep their well-known numbers.
#pragma once

#include <cstdint>

namespace vesk::com {

using HResult = std::int32_t;

// Codes are written as unsigned bit patterns and keep those bits as a signed value, so any pattern
// with the top bit set turns negative: 0x80004005 becomes -2147467259. Succeeded and Failed rest
// on that sign.
constexpr HResult MakeHResult(std::uint32_t bits) {
    return static_cast<HResult>(bits);
}

inline constexpr HResult S_OK = 0;
// A success code despite its name: Failed(S_FALSE) is false. A caller that must tell it from S_OK,
// such as one asking whether UnregisterClass removed anything, has to compare the value itself.
inline constexpr HResult S_FALSE = 1;
inline constexpr HResult E_NOTIMPL = MakeHResult(0x80004001);
inline constexpr HResult E_NOINTERFACE = MakeHResult(0x80004002);
inline constexpr HResult E_POINTER = MakeHResult(0x80004003);
inline constexpr HResult E_FAIL = MakeHResult(0x80004005);
inline constexpr HResult E_UNEXPECTED = MakeHResult(0x8000FFFF);
inline constexpr HResult E_OUTOFMEMORY = MakeHResult(0x8007000E);
inline constexpr HResult E_INVALIDARG = MakeHResult(0x80070057);
inline constexpr HResult DISP_E_UNKNOWNINTERFACE = MakeHResult(0x80020001);
inline constexpr HResult DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003);
inline constexpr HResult DISP_E_PARAMNOTFOUND = MakeHResult(0x80020004);
inline constexpr HResult DISP_E_TYPEMISMATCH = MakeHResult(0x80020005);
inline constexpr HResult DISP_E_UNKNOWNNAME = MakeHResult(0x80020006);
inline constexpr HResult DISP_E_NONAMEDARGS = MakeHResult(0x80020007);
inline constexpr HResult DISP_E_BADVARTYPE = MakeHResult(0x80020008);
inline constexpr HResult DISP_E_EXCEPTION = MakeHResult(0x80020009);
inline constexpr HResult DISP_E_OVERFLOW = MakeHResult(0x8002000A);
inline constexpr HResult DISP_E_BADINDEX = MakeHResult(0x8002000B);
inline constexpr HResult DISP_E_BADPARAMCOUNT = MakeHResult(0x8002000E);
inline constexpr HResult CONNECT_E_NOCONNECTION = MakeHResult(0x80040200);
inline constexpr HResult REGDB_E_CLASSNOTREG = MakeHResult(0x80040154);

// Failures of an object's own interface: the facility-interface range.
inline constexpr HResult kInterfaceErrorBase = MakeHResult(0x80040000);

// Tests the sign rather than equality with S_OK, so that S_FALSE (1) counts as success too.
constexpr bool Succeeded(HResult hr) {
    return hr >= 0;
}
// The exact complement of Succeeded: every code is one or the other, zero being a success.
constexpr bool Failed(HResult hr) {
    return hr < 0;
}

} // namespace vesk::com
