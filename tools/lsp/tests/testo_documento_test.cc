// Places in a text as the build counts them and as the editor does, in
// either encoding, and the editor's changes applied.
#include "testo_documento.h"

#include <gtest/gtest.h>

namespace {

TEST(testo_documento, le_righe_finiscono_con_cr_lf_lf_o_cr) {
  const testo_documento t("a\r\nbb\ncc\rd");
  ASSERT_EQ(t.righe(), 4u);
  EXPECT_EQ(t.riga(0), "a");
  EXPECT_EQ(t.riga(1), "bb");
  EXPECT_EQ(t.riga(2), "cc");
  EXPECT_EQ(t.riga(3), "d");
  EXPECT_EQ(t.riga(9), "");
  EXPECT_EQ(testo_documento("x\n").righe(), 2u);
}

// "aÀ😀b": a is 1 unit either way, À 2 bytes or 1 unit, 😀 4 bytes or 2 units.
TEST(testo_documento, i_caratteri_contano_nelle_unita_della_codifica) {
  const std::string riga = "a\u00c0\U0001F600b";
  struct caso {
    size_t byte;
    int64_t utf8, utf16, colonna;  // colonna: 1-based characters
  };
  for (const caso& c : {caso{0, 0, 0, 1}, caso{1, 1, 1, 2}, caso{3, 3, 2, 3}, caso{7, 7, 4, 4}, caso{8, 8, 5, 5}}) {
    EXPECT_EQ(carattere_del_byte(riga, c.byte, codifica_posizioni::utf8), c.utf8) << c.byte;
    EXPECT_EQ(carattere_del_byte(riga, c.byte, codifica_posizioni::utf16), c.utf16) << c.byte;
    EXPECT_EQ(byte_del_carattere(riga, c.utf8, codifica_posizioni::utf8), c.byte);
    EXPECT_EQ(byte_del_carattere(riga, c.utf16, codifica_posizioni::utf16), c.byte);
    EXPECT_EQ(byte_della_colonna(riga, c.colonna), c.byte);
  }
  // Past the end: the end.
  EXPECT_EQ(byte_del_carattere(riga, 99, codifica_posizioni::utf16), riga.size());
  EXPECT_EQ(byte_della_colonna(riga, 99), riga.size());
  // A byte that is not UTF-8 is one character.
  EXPECT_EQ(carattere_del_byte("\xC0x", 2, codifica_posizioni::utf16), 2);
}

TEST(testo_documento, le_modifiche_dell_editor) {
  testo_documento t("pendenza, 1\r\nsegnale, \u00c0\r\n");
  t.sostituisci({1, 9}, {1, 10}, "B", codifica_posizioni::utf16);
  EXPECT_EQ(t.testo(), "pendenza, 1\r\nsegnale, B\r\n");
  // Across lines, and the other way round.
  t.sostituisci({1, 3}, {0, 4}, "", codifica_posizioni::utf8);
  EXPECT_EQ(t.testo(), "pendnale, B\r\n");
  EXPECT_EQ(t.righe(), 2u);
  // Places past the text are its end.
  t.sostituisci({9, 0}, {12, 3}, "fine", codifica_posizioni::utf8);
  EXPECT_EQ(t.testo(), "pendnale, B\r\nfine");
  EXPECT_EQ(t.posizione(t.testo().size(), codifica_posizioni::utf8), (posizione_lsp{1, 4}));
}

}  // namespace
