// The train of the timetable's run: the few values the fastest run takes,
// each with a default and each settable (scenario timetable's options), and
// what they come to for one scenario, the train's cars and braked mass read
// from record 84. docs/sorgenti.md says where each value comes from.
//
// The model is deliberately simple and on the quick side: a constant
// acceleration and a constant braking, both reduced or helped by the
// gradient, so that a timetable it finds too tight is too tight for any
// real train of that kind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/voce.h"

// Gravity, m/s²: a gradient of i per mille takes g i / 1000 off the
// acceleration.
inline constexpr double accelerazione_gravita = 9.81;
// The braked-mass percentages the run counts; a value outside is taken at
// the nearer end, and the run says so.
inline constexpr int32_t massa_frenata_minima = 10;
inline constexpr int32_t massa_frenata_massima = 250;

struct parametri_treno {
  double accelerazione = 0.6;        // m/s² on the level, the same at every speed
  double frenatura_100 = 0.6;        // m/s² of braking at a braked mass of 100 %
  double lunghezza_locomotiva = 20;  // m
  double lunghezza_vettura = 26.4;   // m
  double sosta = 20;                 // s, the least dwell at a stop
  double aderenza = 0.2;             // coefficient of adhesion where the cell says 100
  std::optional<int32_t> vetture;        // none: record 84's number of cars
  std::optional<int32_t> massa_frenata;  // none: record 84's braked mass, %
};

struct treno_corsa {
  parametri_treno parametri;  // as given
  int32_t vetture = 0;        // as counted (never below 0)
  int32_t massa_frenata = 0;  // %, as counted (within the range above)
  int32_t massa_frenata_data = 0;  // %, as the scenario or the option gives it
  double lunghezza = 0;       // m: the locomotive and the cars
  double frenatura = 0;       // m/s² on the level
  // A value was raised into its range (the run may be quicker than the data
  // say: a verdict "in time" is not sure), or lowered (it may be slower: a
  // verdict "too tight" is not sure).
  bool ottimista = false;
  bool pessimista = false;
  // What was taken otherwise than given, in words (UTF-8).
  std::vector<std::string> note;
};

// The train of `p` for the scenario of `testata`.
treno_corsa risolvi_treno(const parametri_treno& p, const tabella_testata& testata);
