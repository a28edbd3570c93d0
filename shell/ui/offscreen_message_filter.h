#pragma once
// Keeps Qt's offscreen platform's notes on window operations it lacks (raise, size hints, ...)
// off standard error: there is no screen for them to matter on.

// On the offscreen platform, from now on; a QGuiApplication must exist.
void FilterOffscreenWindowNotes();
