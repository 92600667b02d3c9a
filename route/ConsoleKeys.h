#pragma once
// The console's keyboard: which keys a focused control keeps for itself, ahead of the
// console's shortcuts.
class QKeyEvent;
class QWidget;

namespace ConsoleKeys {

// Whether control, having the focus, uses key itself: Space on a button or switch;
// the arrows, PageUp, PageDown, Home and End on a slider, a digit wheel or a list;
// the digits on a digit wheel, which select that digit.
bool OwnedByControl(const QWidget& control, const QKeyEvent& key);

} // namespace ConsoleKeys
