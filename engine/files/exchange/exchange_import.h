// The records of an exchange file: what each kind needs and the work it does through the
// engine's operations. Objects are found by name and made when missing, so one file can both
// build a net and update it.
#pragma once

#include <string>
#include <string_view>

#include "files/exchange/exchange_lines.h"
#include "vesk/vesk.h"

namespace vesk {

// FLoadExchangeFile of a file's bytes held in memory.
void LoadExchangeBytes(std::string_view bytes, FChar separator, FChar comment,
                       FExchangeRecordProc userRecord);

// The import's state shared by the records: where errors go.
class ExchangeImport {
  public:
    // Reported under "FLoadExchangeFile (ligne n)" whatever the argument checking.
    void RecordError(const ExchangeLine& line, int code) const;
    // Reported under the plain function name.
    void PlainError(int code) const;
};

// A field as a zero-terminated text; empty fields give the empty text.
inline std::u16string Text(std::u16string_view field) {
    return std::u16string(field);
}

// The object of the type and name (FGetObjectByName), or null.
void* Find(int type, std::u16string_view name);

// The net named by the field (looked up, made when missing), or the current net for an empty
// field; it becomes the current net. Null, with error 200, when no net is current.
void* ResolveNet(const ExchangeLine& line, std::size_t field, const ExchangeImport& import);

// The group of that name, made as a group of the kind (F_NODE_TYPE or F_LINK_TYPE) when
// missing.
void* FindOrMakeGroup(std::u16string_view name, int kind);
// Puts the object into the group unless it is a member already.
void JoinGroup(void* group, void* object);
// The flag model of that name, made with the default node group's symbol when missing.
void* FindOrMakeFlagModel(std::u16string_view name);

// Sets the property values of the pairs from the field on: every property of the pair's name
// on the group takes the value in its type; with none, a textual string property is made there.
void SetPropertyPairs(void* object, void* group, const ExchangeLine& line, std::size_t first);

void ImportNet(const ExchangeLine& line, const ExchangeImport& import);
void ImportNode(const ExchangeLine& line, const ExchangeImport& import);
void ImportLink(const ExchangeLine& line, const ExchangeImport& import);
void ImportRerouter(const ExchangeLine& line, const ExchangeImport& import);
void ImportRelater(const ExchangeLine& line, const ExchangeImport& import);
void ImportModel(const ExchangeLine& line, const ExchangeImport& import);
void ImportProperty(const ExchangeLine& line, const ExchangeImport& import);
void ImportBoundedValue(const ExchangeLine& line, const ExchangeImport& import);
void ImportDiscreteValue(const ExchangeLine& line, const ExchangeImport& import);
void ImportSpace(const ExchangeLine& line, const ExchangeImport& import);

} // namespace vesk
