# Writes OUTPUT, a C++ source holding every bitmapNNN.png of FOLDER as bytes, with the table
# that bitmap_png.cpp searches by bitmap identifier. Run by the build (cmake -P).
file(GLOB pictures ${FOLDER}/bitmap*.png)
list(SORT pictures)
set(arrays "")
set(rows "")
foreach(picture IN LISTS pictures)
  get_filename_component(stem ${picture} NAME_WE)
  string(REPLACE "bitmap" "" id ${stem})
  file(READ ${picture} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "constexpr unsigned char k${stem}[] = {${bytes}};\n")
  string(APPEND rows "    {${id}, k${stem}, sizeof k${stem}},\n")
endforeach()
file(WRITE ${OUTPUT}.new "// Generated from spatial/commands/bitmaps by embed_bitmaps.cmake: do not edit.
#include \"bitmap_data.h\"

namespace vesk::spatial {
namespace {
${arrays}} // namespace

const EmbeddedBitmap kEmbeddedBitmaps[] = {
${rows}};
const std::size_t kEmbeddedBitmapCount = sizeof kEmbeddedBitmaps / sizeof kEmbeddedBitmaps[0];

} // namespace vesk::spatial
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
