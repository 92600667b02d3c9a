#pragma once
// What is particular to this board model: the start-up reset of the fare cells, the
// model's default label colours and panel pictures, and the ticket-number labels.
#include <cstdint>

class Form1;
class OptionSettings;

namespace mdlModel {

// Every fare cell shows only its unlit pattern.
void ResetFareCells(Form1& form);

// Labels on, the model's label colours for OFF, ON1 and ON2, and the built-in
// picture for all three backlight states, shown now.
void ApplyModelDefaults(Form1& form, OptionSettings& settings);

// Texts and label-1 font of the forty ticket-number labels for a numbering style
// (0..11; other values change no text) with or without a leading zero.
void SeirikenNumSet(Form1& form, std::int16_t style, std::int16_t zeroFill);

} // namespace mdlModel
