// What the timetable's run reads of a built model: the stations in their
// order, each with the metre where the train stops at it or passes it and its
// scheduled time, and the slowdowns as the route grid holds them (the
// simulator sees nothing else of them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/cella.h"
#include "model/voce.h"

// Stations of a kind below this get a stop cell, and the train stops there.
inline constexpr uint8_t tipo_senza_fermata = 25;

struct fermata {
  int32_t voce = 0;       // its header record
  std::string nome;       // as stored (Windows-1252)
  int32_t posizione = 0;  // the record's position
  // Where the train stands at it: at its stop cell, as a point feature of
  // the cell stands (metre 50 (cell - 1)); a station without one at its
  // position.
  int32_t metro = 0;
  bool sosta = false;  // the train stops: a kind below 25
  int32_t orario = 0;  // s after midnight, as stored
};

// Records 1..quante as stations, in their order.
std::vector<fermata> fermate_della_testata(const tabella_testata& testata, int32_t quante);

// How many records are stations, read from the files alone: up to the last
// record of 1..80 that a stop cell names or that holds a station's numbers.
int32_t stazioni_nei_file(const std::vector<cella>& percorso, const tabella_testata& testata);

// A slowdown as the grid holds it: from its start point to its end point,
// metres [da, a), at `velocita` km/h.
struct rallentamento_griglia {
  int32_t da = 0;
  int32_t a = 0;
  int32_t velocita = 0;
};

// The slowdowns of the grid: a start pairs with the first end after it that
// carries the same speed and third value, as the two cells of one slowdown
// do; a start without one is a slowdown within its one cell. In the order of
// their starts.
std::vector<rallentamento_griglia> rallentamenti_della_griglia(const std::vector<cella>& percorso);
