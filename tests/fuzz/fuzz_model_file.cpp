// The input is a whole model file. A file that reads must write out a text that reads back into
// the same model, and writing that model again must give the same text. A file that fails
// must leave the model it was read into as it was.
#include "fuzz_support.h"
#include "objectmodel/schema/model_file.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vesk::schema;
    Model model;
    model.AddDocumentType(u"Kept", nullptr, u"", u"", u"CVGSchema");
    std::vector<ModelFileMessage> messages;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!ReadModelBytes(bytes, model, messages)) {
        if (messages.empty()) vesk::fuzz::Fail("a failed read gives no message");
        if (!model.FindDocumentType(u"Kept") || model.DocumentTypes().size() != 1)
            vesk::fuzz::Fail("a failed read changed the model");
        return 0;
    }
    const std::u16string written = WriteModelText(model);
    Model back;
    if (!ReadModelText(written, back, messages)) vesk::fuzz::Fail("a written model does not read");
    if (WriteModelText(back) != written) vesk::fuzz::Fail("a model does not read back the same");
    return 0;
}
