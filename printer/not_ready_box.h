// The printer-not-ready box: shown over the screen until a key is pressed,
// with the port and the reason the machine gives on the row under it.
#pragma once

// Shows the box, waits for one key and puts the screen back. True when the
// user asks to try again (any key but Esc); false on Esc (give up).
bool AskRetryWhenNotReady();
