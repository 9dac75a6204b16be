// The framing: messages read from a stream whatever comes between them.
#include "trasporto_lsp.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Covers a lower-case name with no space after the colon, an ignored second header, and bare LF
// line ends; once the three bodies are read the stream is empty.
TEST(trasporto_lsp, messaggi_in_fila_e_intestazioni_varie) {
  std::istringstream in(
      "Content-Length: 2\r\n\r\n{}"
      "content-length:3\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n[1]"
      "Content-Length: 4\n\n\"ab\"");
  for (std::string atteso : {"{}", "[1]", "\"ab\""}) {
    const messaggio_letto m = leggi_messaggio(in);
    ASSERT_EQ(m.esito, esito_trasporto::messaggio);
    EXPECT_EQ(m.corpo, atteso);
  }
  EXPECT_EQ(leggi_messaggio(in).esito, esito_trasporto::fine);
}

TEST(trasporto_lsp, un_messaggio_sbagliato_non_ferma_i_seguenti) {
  std::istringstream in(
      "Content-Type: x\r\n\r\n"
      "Content-Length: dieci\r\n\r\n"
      "Content-Length: 2\r\n\r\n{}"
      "Content-Length: 5\r\n\r\n{\"a\"");
  // No Content-Length at all; the next message's value "dieci" is not a number.
  EXPECT_EQ(leggi_messaggio(in).esito, esito_trasporto::malformato);
  EXPECT_EQ(leggi_messaggio(in).esito, esito_trasporto::malformato);
  EXPECT_EQ(leggi_messaggio(in).corpo, "{}");
  // Cut short: the end.
  EXPECT_EQ(leggi_messaggio(in).esito, esito_trasporto::fine);
}

TEST(trasporto_lsp, scrive_con_la_lunghezza_in_byte) {
  std::ostringstream out;
  scrivi_messaggio(out, "{\"a\":\"\u00c0\"}");
  EXPECT_EQ(out.str(), "Content-Length: 10\r\n\r\n{\"a\":\"\u00c0\"}");
}

}  // namespace
