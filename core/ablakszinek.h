#pragma once
// What every window of the program does alike: the palette on its frame, and Enter moving to
// the next control when the user's navigation preference says so.
class AblakKeret;
class QEvent;

// Copies the palette of the run onto the window's frame (window, header, accent line, button bar).
void AblakKeretSzinek(AblakKeret& keret);
// True for an Enter key press while Enter navigation is on: the caller moves the focus on and
// swallows the key.
bool EnterNavigacioBillentyu(QEvent* e);
