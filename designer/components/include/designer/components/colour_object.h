// The colour object the panel holds: a current colour number (an index into the engine's
// palette, see engine_palette.h) split into the red, green and blue the engine draws it in,
// and the colour picker, answered through the UI services.
#pragma once

#include <cstdint>

namespace vesk::designer {

class ColourObject {
  public:
    // Called once after creation; forgets any earlier choice.
    void Prepare();
    // Any number is kept as given, one outside the palette too.
    void SetColor(std::int32_t colour);
    std::int32_t Color() const { return colour_; }
    int Red() const;
    int Green() const;
    int Blue() const;
    // Modal picker seeded with the colour the seed draws in (white for a negative seed: no
    // colour). The chosen colour becomes the palette index nearest to it, and current; the
    // seed itself when its colour was chosen unchanged. -1 from SelectedColor when none was
    // chosen (the current colour then stays).
    void PickColor(std::int32_t seed, bool fullOpen = true);
    std::int32_t SelectedColor() const { return selected_; }
    // The window the picker belongs to (0 for none).
    void SetOwner(std::uint32_t owner) { owner_ = owner; }

  private:
    std::int32_t colour_ = 0;
    std::int32_t selected_ = -1;
    std::uint32_t owner_ = 0;
};

} // namespace vesk::designer
