// The fastest run: the speed at every metre and the time at every station of
// the quickest run the train is allowed, from the first station to the last,
// at rest at the first and at every stop, passing the stations without one.
//
// Limits: the line speed of each 50 m cell and the slowdowns of the grid; a
// higher limit counts only once the whole train has passed the lower one (the
// lowest limit under the train, from its head back one train length). A
// limit of 0 cannot be passed. Motion: on each metre the train accelerates at
// a - g i / 1000 (i the mean gradient under the train, per mille, positive
// uphill in the direction of travel) and brakes at b + g i / 1000, each of a
// and b at most the adhesion's share of g (the cell's adhesion / 100 times
// the coefficient; a cell that says 0 counts as 100). Two passes on a metre
// grid: forward from each rest at the acceleration, backward from each stop at
// the braking; the run is the lower of the two, and a metre takes
// 2 / (v1 + v2) seconds. The cost is a few walks over the metres, the only
// arrays of a metre the speed and the time.
#pragma once

#include <cstdint>
#include <limits>
#include <memory_resource>
#include <optional>
#include <string>
#include <vector>

#include "model/cella.h"
#include "orario/fermate.h"
#include "orario/treno.h"

// The run from one station to the next.
struct tratta {
  // At the line's speeds alone, with no acceleration, braking or dwell;
  // infinite where a limit is 0 on the way.
  double tempo_linea = std::numeric_limits<double>::infinity();
  // The fastest run's time, without dwell; none when the train cannot make it.
  std::optional<double> tempo;
  // Why not, in words (UTF-8): the train halts on a climb, a limit of 0, a
  // station outside the grid.
  std::string ostacolo;
  // The run went on a value the data do not give: a cell with adhesion 0
  // (counted as 100: quicker than it may be), a descent the brakes cannot
  // hold (counted at a least braking: slower).
  bool ottimista = false;
  bool pessimista = false;
};

// Braking counted where the gradient takes all of it, m/s².
inline constexpr double frenatura_minima = 0.05;

struct corsa {
  // The arrays of a metre from `memoria` (a platform's large buffers).
  explicit corsa(std::pmr::memory_resource* memoria = std::pmr::get_default_resource())
      : velocita(memoria), tempo(memoria) {}

  int32_t inizio = 0;  // the metre of the first value below
  // Per metre from `inizio` to the last station: the speed, m/s, and (when
  // asked for) the time since the train left the last stop before the metre
  // (at a stop, the time it arrives); infinite past a point the train cannot
  // pass.
  std::pmr::vector<double> velocita;
  std::pmr::vector<double> tempo;
  // tratte[k]: from station k - 1 to station k (tratte[0] is empty).
  std::vector<tratta> tratte;
  // What the run met along the way, in words (UTF-8).
  std::vector<std::string> note;
};

// `con_tempi`: keep the time of every metre too (a drawing wants it; a check
// needs the stations' alone); the arrays of a metre from `memoria`.
corsa corsa_piu_veloce(const std::vector<cella>& percorso, const std::vector<fermata>& fermate, const treno_corsa& t,
                       bool con_tempi = true,
                       std::pmr::memory_resource* memoria = std::pmr::get_default_resource());
