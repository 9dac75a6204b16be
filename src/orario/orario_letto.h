// What the reader saw of one station's scheduled time: the three numbers as
// written (the header record keeps only their sum in seconds, which hides a
// "13:75") and where they and the station's position stand in the train
// source, for the timetable's warnings.
#pragma once

#include <cstdint>

#include "diagnosi/diagnostica.h"

struct orario_letto {
  int32_t ore = 0;
  int32_t minuti = 0;
  int32_t secondi = 0;
  // From the hours' first character to just past the seconds' last.
  luogo_testo dove;
  luogo_testo posizione;  // the station's position field

  // Hours 0-23, minutes and seconds 0-59.
  bool valido() const {
    return ore >= 0 && ore < 24 && minuti >= 0 && minuti < 60 && secondi >= 0 && secondi < 60;
  }
};
