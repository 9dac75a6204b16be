// The formatting of a source text: the values of each section aligned into
// columns (the key and its comma, then each value, numbers to the right),
// changing no value. Only the blanks around the commas that separate fields
// change, and the blanks that start a line; the fields themselves, blanks
// inside them included, stay as written, so the build reads the same values
// and writes the same bytes. A line whose fields could be read otherwise
// once moved (a quote inside a field, a comma in an open quote, a last line
// ending in an empty field) is left as it is.
#pragma once

#include <string>
#include <string_view>

std::string formatta(std::string_view testo);
