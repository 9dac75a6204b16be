/*
 * Formats seconds and figures as the timetable's text. Both time formats go through con_segno,
 * which splits off the sign and prints the magnitude.
 */
#include "orario/tempi.h"

#include <cmath>
#include <cstdio>

namespace {

std::string con_segno(int64_t secondi, bool con_ore) {
  const bool negativo = secondi < 0;
  // Negating in unsigned arithmetic keeps INT64_MIN from overflowing.
  const uint64_t s = negativo ? 0 - static_cast<uint64_t>(secondi) : static_cast<uint64_t>(secondi);
  char b[64];
  // With con_ore false, -75 gives "-1:15" and 3725 gives "1:02:05".
  if (con_ore || s >= 3600)
    std::snprintf(b, sizeof b, "%s%llu:%02llu:%02llu", negativo ? "-" : "", static_cast<unsigned long long>(s / 3600),
                  static_cast<unsigned long long>(s / 60 % 60), static_cast<unsigned long long>(s % 60));
  else
    std::snprintf(b, sizeof b, "%s%llu:%02llu", negativo ? "-" : "", static_cast<unsigned long long>(s / 60),
                  static_cast<unsigned long long>(s % 60));
  return b;
}

}  // namespace

std::string testo_ora(int64_t secondi) { return con_segno(secondi, true); }

std::string testo_durata(int64_t secondi) { return con_segno(secondi, false); }

std::string numero_testo(double v) {
  if (!std::isfinite(v)) return v > 0 ? "∞" : "-∞";
  char b[400];  // a double's integer part has at most 309 digits
  std::snprintf(b, sizeof b, "%.2f", v);
  std::string t = b;
  // A small negative value rounds to "-0.00", which is written as 0.
  if (t == "-0.00") t = "0.00";
  // 26.40 becomes "26,4" and 30.00 becomes "30".
  if (t.find('.') != std::string::npos) {
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
  }
  for (char& c : t)
    if (c == '.') c = ',';
  return t;
}
