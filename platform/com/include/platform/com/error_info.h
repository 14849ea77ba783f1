// The thread's current error information: what a failing method leaves for
// its caller beside the result code. One object per thread; each report
// replaces the previous one.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/result.h"
#include "platform/com/unknown.h"

#include <optional>
#include <string>

namespace vesk::com {

struct ErrorInfo {
    Guid guid;
    std::u16string source;
    std::u16string description;
};

// Installs info as the thread's error information (nullopt clears it).
void SetErrorInfo(std::optional<ErrorInfo> info);

// Hands the current error information to the caller and clears it.
std::optional<ErrorInfo> TakeErrorInfo();

// The current error information without clearing it; null when there is none.
const ErrorInfo* PeekErrorInfo();

// Installs {null guid, source, description} and returns hr.
HResult ReportError(std::u16string source, std::u16string description, HResult hr);

struct ISupportErrorInfo : IUnknown {
    using Base = IUnknown;
    static constexpr Guid kIid = Guid::FromName("vesk.com.ISupportErrorInfo");
    // S_OK when errors raised through interface iid come with error
    // information, S_FALSE otherwise.
    virtual HResult InterfaceSupportsErrorInfo(const Guid& iid) = 0;
};

// ISupportErrorInfo for a class whose own interfaces are Own...; list it
// among the class's interfaces.
template <typename... Own> struct SupportsErrorInfoFor : ISupportErrorInfo {
    // Queries reach the ISupportErrorInfo part through Base.
    using Base = ISupportErrorInfo;
    static constexpr Guid kIid = Guid::FromName("vesk.com.SupportsErrorInfoFor");
    HResult InterfaceSupportsErrorInfo(const Guid& iid) override {
        return ((iid == Own::kIid) || ...) ? S_OK : S_FALSE;
    }
};

} // namespace vesk::com
