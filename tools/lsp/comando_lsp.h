// `scenario lsp`: the language server on standard input and output, for an
// editor to start (editors/vscode, or any client of the protocol).
#pragma once

#include <istream>
#include <ostream>

#include "platform/piattaforma.h"

// Serves the messages of `in` until exit or the end of the stream, answering
// on `out`; returns the exit status (0 after shutdown and exit, else 1).
int servi_lsp(piattaforma& sistema, std::istream& in, std::ostream& out);

// The whole command, on the process's standard input and output, put in
// binary mode (on Windows no CR may be added to the framing).
int comando_lsp(piattaforma& sistema);
