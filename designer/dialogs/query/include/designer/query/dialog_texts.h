// The texts of the data dialogs, from the designer's string table by id.
#pragma once

#include <cstdint>
#include <string>

namespace vesk::designer::query {

namespace text_id {
inline constexpr std::int32_t kParameters = 1211, kDataSource = 11004, kQuery = 11005,
                              kTables = 11011, kShowResults = 11013, kName = 11061,
                              kTextual = 11062, kValueForTesting = 11063, kAdo = 11394,
                              kType = 11455, kInvalidParameterName = 11482,
                              kShownDocumentType = 11523, kShownDocumentName = 11524,
                              kStoredDocumentType = 11525, kStoredDocumentName = 11526,
                              kNewDataSource = 11581, kUdlFile = 11582, kEditDataSource = 11583,
                              kMdbFile = 11584, kAlreadyExists = 11585, kOverwrite = 11586,
                              kOK = 11599, kCancel = 11600, kSystemTables = 11602,
                              kAllRecords = 11603, kQueryEditor = 11604, kEditConnection = 11605,
                              kConnectionString = 11606, kAutomaticallyOpened = 11607,
                              kParameterized = 11608, kBrowse = 11609, kDao = 11610,
                              kCommaForbidden = 11656, kIdentifier = 11409;
} // namespace text_id

// The text of the id; the buttons' own words when the table lacks their ids.
std::u16string DialogText(std::int32_t id);

} // namespace vesk::designer::query
