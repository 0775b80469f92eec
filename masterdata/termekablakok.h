#pragma once
// The product windows' openers and the document line editor's product hooks.
void TermekAblakokRegisztralasa();
