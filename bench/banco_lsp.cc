// The language server at the largest scenario, driven as an editor drives
// it: `scenario lsp` started as a process on pipes, the generated scenario
// written as a scenario folder, its train text opened, then one value of a
// line changed again and again. For each change, the time from sending it to
// the diagnostics of that version coming back (median and 95th percentile);
// then 10,000 changes sent as fast as they go, and the server's resident
// memory after 1,000, 5,000 and 10,000 of them.
//
//   banco_lsp [SCENARIO_EXE] [CHANGES]     (POSIX)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/scenario_massimo.h"

namespace fs = std::filesystem;
using json = nlohmann::json;
using orologio = std::chrono::steady_clock;

namespace {

// The server child and the state its reader thread shares with the main thread: `leggi` fills
// `arrivi` under `m` and signals `cv`, and `attendi` waits on them. `avvia` must run before
// `invia` or `leggi`.
struct servitore {
  pid_t pid = -1;
  int a = -1;   // to its standard input
  int da = -1;  // from its standard output

  std::mutex m;
  std::condition_variable cv;
  std::map<int64_t, orologio::time_point> arrivi;  // publishDiagnostics of the train text, by version
  // Compared with each message's `params.uri`, so it must be set before the reader thread starts.
  std::string uri;

  // Forks the child, which runs `programma lsp` with its standard input taken from `in[0]` and its
  // standard output sent to `out[1]`. If `execl` fails, the child exits with 127.
  void avvia(const std::string& programma) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    pid = fork();
    if (pid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      execl(programma.c_str(), programma.c_str(), "lsp", static_cast<char*>(nullptr));
      _exit(127);
    }
    // The parent closes the child's ends. If `out[1]` stayed open here, `read` on `da` would never
    // see end of file after the server exits, and `leggi` and the final `join` would hang.
    close(in[0]);
    close(out[1]);
    a = in[1];
    da = out[0];
  }

  // Frames the JSON with a `Content-Length` header that counts bytes. It loops because `write` may
  // be partial, and throws on any failure, including a broken pipe (SIGPIPE is ignored in `main`).
  void invia(const json& j) {
    const std::string corpo = j.dump();
    const std::string m = "Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n" + corpo;
    for (size_t i = 0; i < m.size();) {
      const ssize_t n = write(a, m.data() + i, m.size() - i);
      if (n <= 0) throw std::runtime_error("write");
      i += static_cast<size_t>(n);
    }
  }

  // Reads the server's messages until its output ends.
  void leggi() {
    std::string buffer;
    char blocco[65536];
    for (;;) {
      const ssize_t n = read(da, blocco, sizeof blocco);
      if (n <= 0) return;
      buffer.append(blocco, static_cast<size_t>(n));
      for (;;) {
        // For "Content-Length: 52\r\n\r\n{…}", `fine` is 18, and `stoul` skips the space and stops
        // at "\r", giving 52. The message is complete once the buffer holds 18+4+52 = 74 bytes.
        const size_t fine = buffer.find("\r\n\r\n");
        if (fine == std::string::npos) break;
        const size_t lunghezza = std::stoul(buffer.substr(buffer.find(':') + 1, fine));
        // A body that is only partly read stays in the buffer until the next `read`.
        if (buffer.size() < fine + 4 + lunghezza) break;
        const json j = json::parse(buffer.substr(fine + 4, lunghezza));
        buffer.erase(0, fine + 4 + lunghezza);
        // Only versioned diagnostics of the train text are kept; every other message is parsed and
        // dropped. A second report for the same version overwrites the first time.
        if (j.value("method", "") == "textDocument/publishDiagnostics" && j["params"]["uri"] == uri &&
            j["params"].contains("version")) {
          std::lock_guard l(m);
          arrivi[j["params"]["version"].get<int64_t>()] = orologio::now();
          cv.notify_all();
        }
      }
    }
  }

  // Returns the time the reader stamped on arrival, not the wake-up time, so thread scheduling
  // adds nothing to the latency. A version that has already arrived returns at once, since the
  // predicate is checked before waiting.
  orologio::time_point attendi(int64_t versione) {
    std::unique_lock l(m);
    if (!cv.wait_for(l, std::chrono::seconds(120), [&] { return arrivi.contains(versione); }))
      throw std::runtime_error("nessuna diagnostica per la versione " + std::to_string(versione));
    return arrivi[versione];
  }

  // Parses the child's VmRSS line: `stol` skips the leading spaces and stops at " kB". Returns -1
  // if no such line is read.
  long memoria_kb() const {
    std::ifstream s("/proc/" + std::to_string(pid) + "/status");
    for (std::string r; std::getline(s, r);)
      if (r.starts_with("VmRSS:")) return std::stol(r.substr(6));
    return -1;
  }
};

// Nearest rank with the index rounded half up. With 200 values, p = 0.95 gives 0.95·199+0.5 =
// 189.55, so index 189; p = 1 gives index 199, the maximum.
double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string programma = argc > 1 ? argv[1] : SCENARIO_EXE;
  const int modifiche = argc > 2 ? std::stoi(argv[2]) : 200;

  // The largest scenario as a scenario folder.
  const fs::path cartella = fs::temp_directory_path() / ("banco_lsp_" + std::to_string(getpid()));
  // The folder name carries the process id, so runs started at the same time use different
  // folders.
  fs::create_directories(cartella);
  const scenario_generato g = genera_scenario_massimo();
  const std::string treno = testo_sorgente(g.righe_treno);
  std::ofstream(cartella / "linea.txt", std::ios::binary) << testo_sorgente(g.righe_linea);
  std::ofstream(cartella / "treno.txt", std::ios::binary) << treno;
  std::ofstream(cartella / "nome_scenario.txt", std::ios::binary) << g.nome_scenario;
  std::ofstream(cartella / "numero_treno.txt", std::ios::binary) << g.numero_treno;
  for (const char* f : {"note.txt", "rallentamenti.txt", "scheda_treno.txt"}) std::ofstream(cartella / f) << "";
  std::cout << "scenario: " << g.lunghezza << " m, linea " << fs::file_size(cartella / "linea.txt") << " byte, treno "
            << treno.size() << " byte\n";

  // Without this, a write to a dead server would kill the benchmark instead of throwing from
  // `invia`.
  signal(SIGPIPE, SIG_IGN);
  servitore s;
  s.uri = "file://" + (cartella / "treno.txt").string();
  s.avvia(programma);
  std::thread lettore([&] { s.leggi(); });

  // Asks for UTF-8 positions, which matches the byte offset used for `colonna`.
  s.invia({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"},
           {"params", {{"capabilities", {{"general", {{"positionEncodings", {"utf-8"}}}}}},
                       {"workspaceFolders", {{{"uri", "file://" + cartella.string()}, {"name", "banco"}}}}}}});
  s.invia({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
  // The clock starts before `didOpen` is written, so the figure includes sending the whole train
  // text.
  const auto aperto = orologio::now();
  s.invia({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
           {"params", {{"textDocument", {{"uri", s.uri}, {"languageId", "scenario-treno"}, {"version", 1}, {"text", treno}}}}}});
  const auto primo = s.attendi(1);
  std::cout << "apertura: diagnostiche in " << std::chrono::duration<double, std::milli>(primo - aperto).count()
            << " ms\n";

  // The line changed: the first speed line's value, one character.
  size_t riga = 0;
  for (; riga < g.righe_treno.size(); ++riga)
    if (g.righe_treno[riga].starts_with("velocita")) break;
  const std::string& testo = g.righe_treno[riga];
  // Each change replaces the line's last character with the version's last digit: version 17
  // writes "7". Consecutive versions therefore always change the text.
  const int64_t colonna = static_cast<int64_t>(testo.size()) - 1;
  // Version 1 is the `didOpen`; changes start at 2.
  int64_t versione = 1;
  const auto cambia = [&](int64_t v) {
    const std::string cifra = std::to_string(v % 10);
    s.invia({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
             {"params", {{"textDocument", {{"uri", s.uri}, {"version", v}}},
                         {"contentChanges", {{{"range", {{"start", {{"line", riga}, {"character", colonna}}},
                                                         {"end", {{"line", riga}, {"character", colonna + 1}}}}},
                                              {"text", cifra}}}}}}});
  };

  std::vector<double> tempi;
  // Each change waits for its own diagnostics before the next is sent, so every sample is one full
  // round trip.
  for (int i = 0; i < modifiche; ++i) {
    const auto t = orologio::now();
    cambia(++versione);
    tempi.push_back(std::chrono::duration<double, std::milli>(s.attendi(versione) - t).count());
  }
  std::printf("da una modifica alle sue diagnostiche, %d modifiche: mediana %.1f ms, 95%% %.1f ms, massimo %.1f ms\n",
              modifiche, percentile(tempi, 0.5), percentile(tempi, 0.95), percentile(tempi, 1.0));

  // Memory over 10,000 changes, sent as an editor sends keystrokes.
  const long inizio = s.memoria_kb();
  std::vector<std::pair<int, long>> memoria;
  // Only every 1000th change is awaited, so the server gets bursts like typing. Memory is read
  // once it has answered that version.
  for (int i = 1; i <= 10000; ++i) {
    cambia(++versione);
    if (i % 1000 == 0) {
      s.attendi(versione);
      memoria.emplace_back(i, s.memoria_kb());
    }
  }
  std::printf("memoria residente del servitore: %ld kB dopo le misure", inizio);
  // All ten readings are taken, but only three are printed.
  for (auto [n, kb] : memoria)
    if (n == 1000 || n == 5000 || n == 10000) std::printf(", %ld kB dopo %d modifiche", kb, n);
  std::printf("\n");

  // The `shutdown` reply is not awaited. Closing `a` gives the server end of file even if it
  // ignores `exit`.
  s.invia({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}, {"params", nullptr}});
  s.invia({{"jsonrpc", "2.0"}, {"method", "exit"}, {"params", nullptr}});
  close(s.a);
  int stato = 0;
  // Waiting for the child before `join` matters: its exit closes its output, which ends `leggi`.
  waitpid(s.pid, &stato, 0);
  lettore.join();
  fs::remove_all(cartella);
  std::printf("uscita del servitore: %d\n", WIFEXITED(stato) ? WEXITSTATUS(stato) : -1);
  // Succeeds only when the server exited normally with status 0.
  return WIFEXITED(stato) && WEXITSTATUS(stato) == 0 ? 0 : 1;
}
