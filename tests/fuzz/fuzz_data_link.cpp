// The input is a whole data-link file. What it yields must be a connection string of a known
// kind without control characters; written back and read again it must give the same string,
// less any password (as libpq reads one), and the written file must hold no password.
#include "fuzz_support.h"
#include "platform/data/data_link.h"

#include <cstdint>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = vesk::fuzz::Scratch() / "input.udl";
    vesk::fuzz::WriteFile(path, {data, size});
    const std::optional<std::string> read = vesk::data::ReadDataLink(path);
    const std::optional<std::string> parsed =
        vesk::data::ParseDataLink({reinterpret_cast<const char*>(data), size});
    if (read.has_value() != parsed.has_value()) vesk::fuzz::Fail("the file and its bytes differ");
    if (!parsed) return 0;
    for (char c : *parsed)
        if (static_cast<unsigned char>(c) < 0x20) vesk::fuzz::Fail("a control character passed");
    if (!parsed->starts_with("sqlite:") && !parsed->starts_with("postgres"))
        vesk::fuzz::Fail("an unknown kind of connection string passed");

    const auto out = vesk::fuzz::Scratch() / "output.udl";
    const std::optional<std::string> expected = vesk::data::WithoutPassword(*parsed);
    if (!vesk::data::WriteDataLink(out, *parsed)) return 0;
    if (!expected) vesk::fuzz::Fail("a password that could not be removed was written");
    const std::string bytes = vesk::fuzz::ReadFile(out);
    const std::optional<std::string> again = vesk::data::ParseDataLink(bytes);
    if (again != expected) vesk::fuzz::Fail("a written data link does not read back");
    if (vesk::data::NamesPassword(*expected) == true)
        vesk::fuzz::Fail("libpq reads a password in a written data link");
    if (vesk::data::WithoutPassword(*expected) != expected)
        vesk::fuzz::Fail("removing the password is not complete");
    return 0;
}
