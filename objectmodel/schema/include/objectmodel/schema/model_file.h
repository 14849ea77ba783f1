// The model file: UTF-16 text with a byte-order mark holding the types, associations,
// behaviours and parameters of a model. Reading builds a fresh model and hands it over only
// when the whole file was read without error; writing goes aside and replaces the old file
// only when complete.
#pragma once

#include "objectmodel/schema/model.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::schema {

// One message of a failed read, at the number of the last raw line read.
struct ModelFileMessage {
    int line;
    std::u16string text;
    // "File Error - line N - text"
    std::u16string Describe() const;
};

// Larger model files are refused whole.
inline constexpr std::size_t kMaxModelFileBytes = std::size_t{64} << 20;

// Called for each behaviour as soon as its block is read, before the next block is read: a
// session binds it there and runs "OnInitApplication" at once. False reports " invalid behavior".
using BehaviorRead = std::function<bool(const Behavior&)>;

// Reads the text of a model file into model, which is replaced only on success. Without a
// BehaviorRead the behaviours are only recorded.
bool ReadModelText(std::u16string_view text, Model& model, std::vector<ModelFileMessage>& messages,
                   const BehaviorRead& behaviorRead = {});
// The bytes of a model file: UTF-16LE after a byte-order mark, else 8-bit text.
bool ReadModelBytes(std::string_view bytes, Model& model, std::vector<ModelFileMessage>& messages,
                    const BehaviorRead& behaviorRead = {});
bool ReadModelFile(const std::filesystem::path& path, Model& model,
                   std::vector<ModelFileMessage>& messages, const BehaviorRead& behaviorRead = {});

std::u16string WriteModelText(const Model& model);
// False when the file could not be written; the old file then stays as it was.
bool WriteModelFile(const std::filesystem::path& path, const Model& model);

} // namespace vesk::schema
