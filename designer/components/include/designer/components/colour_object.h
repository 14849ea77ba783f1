// The colour object the panel holds: a current colour (red + 256 × green + 65536 × blue) split
// into its components, and the colour picker, answered through the UI services.
#pragma once

#include <cstdint>

namespace vesk::designer {

class ColourObject {
  public:
    // Called once after creation; forgets any earlier choice.
    void Prepare();
    void SetColor(std::int32_t colour);
    std::int32_t Color() const { return colour_; }
    int Red() const;
    int Green() const;
    int Blue() const;
    // Modal picker seeded with the colour. The chosen colour becomes current; -1 from
    // SelectedColor when none was chosen (the current colour then stays).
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
