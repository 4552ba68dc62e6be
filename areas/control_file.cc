/*
 * Compiles the bytes of filearea.ctl and words what the compiler noticed as German findings.
 * ReadControlFile gathers them from three sources: line notes through NoteText, unread statements
 * through UnreadText, and the areas themselves through AddAreaFindings, which looks for unnamed,
 * unended and repeated blocks. A sort by line then merges the three groups. Quoted values pass
 * through Visible, which spells out control bytes.
 */
#include "areas/control_file.h"

#include <cstdio>

#include "platform/text/cp437.h"

namespace areas {
namespace {
using namespace platform::literals;
namespace fa = fileareas;

// The header line identifies a block even when names repeat; with no block there the result is
// empty.
std::string AreaNameAt(const fa::CompiledFile& file, int header_line) {
  for (const fa::CompiledArea& area : file.areas)
    if (area.first_line == header_line) return area.name;
  return "";
}

std::string UnreadText(const fa::CompiledFile& file, const fa::UnreadStatement& unread) {
  const std::string word = Quoted(unread.word);
  const bool older = file.syntax == fa::AreaSyntax::kArea;
  switch (unread.kind) {
    case fa::UnreadKind::kUnknown:
      // The syntax is tested first because the same unknown word gets a different text in each; a
      // block_line of 0 marks a statement outside a block.
      if (older)
        return unread.block_line != 0
                   ? "Unbekannte Anweisung "_cp + word + " im Block der älteren Syntax"_cp
                   : "Anweisung "_cp + word +
                         " außerhalb eines Blocks: SILT kennt sie dort nicht"_cp;
      if (unread.block_line != 0)
        return "Unbekannte Anweisung "_cp + word + ": Maximus 3 kennt sie nicht";
      // Outside a block, an older-syntax Area header in a newer file gets its own text, so this
      // test must come before the general one below.
      if (fa::SameAreaName(unread.word, "area"))
        return "Block "_cp + Quoted(unread.word + " " + unread.argument) +
               " der älteren Syntax in einer Datei der neueren Syntax: Maximus 3 kennt "
               "ihn nicht"_cp;
      return "Unbekannte Anweisung "_cp + word + " außerhalb eines Blocks"_cp;
    case fa::UnreadKind::kUnknownType:
      return "Unbekannter Typ "_cp + word + " bei Type";
    case fa::UnreadKind::kDotInName:
      return "Punkt im Namen "_cp + word +
             ": der Compiler meldet einen Fehler (Punkte trennen Divisionen)"_cp;
    case fa::UnreadKind::kDivisionEnd:
      return "FileDivisionEnd ohne FileDivisionBegin";
    case fa::UnreadKind::kTwoArguments:
      return unread.word + " braucht zwei Angaben: der Compiler meldet einen Fehler"_cp;
    // The statement is a block header met while the block from block_line was still open, so the
    // text names that block and its line.
    case fa::UnreadKind::kHeaderInBlock:
      return "Unbekannte Anweisung "_cp + word + ": der Block " +
             Quoted(AreaNameAt(file, unread.block_line)) + " aus Zeile " +
             std::to_string(unread.block_line) +
             " hat kein End davor, Maximus liest die Zeilen bis zum nächsten End als "
             "Teil "
             "von ihm"_cp;
  }
  return "";
}

std::string NoteText(const fa::LineNote& note, fa::BbsPlatform platform) {
  const std::string reader =
      platform == fa::BbsPlatform::kUnix ? "Maximus für Unix"_cp : "Maximus";
  switch (note.kind) {
    case fa::LineNoteKind::kLoneCr:
      return "CR ohne LF: " + reader + " liest die Zeilen " +
             std::to_string(note.first_line) + " bis " + std::to_string(note.last_line) +
             " als eine";
    case fa::LineNoteKind::kCrKept:
      return "CR am Zeilenende: die Unix-Version von Maximus behält es im Wert"_cp;
    case fa::LineNoteKind::kEndOfFile:
      return "Byte 1Ah: Maximus für DOS und OS/2 liest die Datei nur bis hier"_cp;
    case fa::LineNoteKind::kNul:
      return "NUL-Byte in der Zeile: der Compiler liest sie nur bis dorthin";
    case fa::LineNoteKind::kCutLine:
      return "Zeile länger als "_cp + std::to_string(note.limit) +
             " Zeichen: der Compiler liest sie in Stücken"_cp;
  }
  return "";
}

void AddAreaFindings(const fa::CompiledFile& file, std::vector<Finding>* findings) {
  const auto add = [findings](int line, std::string text) {
    findings->push_back({static_cast<size_t>(line), std::move(text)});
  };
  for (size_t i = 0; i < file.areas.size(); ++i) {
    const fa::CompiledArea& area = file.areas[i];
    if (area.name.empty()) add(area.first_line, "Block ohne Bereichsnamen");
    if (!area.ended) add(area.first_line, "Block "_cp + Quoted(area.name) + " ohne End");
    // A cut of 0 means there is nothing to report; otherwise it is the character that ended the
    // value, made a string so that Quoted can show a control byte.
    for (const fa::CompiledStatement& statement : area.statements)
      if (statement.cut != 0)
        add(statement.line, Quoted(std::string(1, statement.cut)) + " im Wert von " +
                                statement.keyword + ": Maximus liest ihn nur bis dort");
    for (size_t j = 0; j < i; ++j) {
      if (!fa::SameAreaName(area.name, file.areas[j].name)) continue;
      const std::string first = std::to_string(file.areas[j].first_line);
      add(area.first_line,
          "Bereich "_cp + Quoted(area.name) + " gibt es schon in Zeile " + first +
              " (Groß- und Kleinschreibung zählen nicht): Maximus nimmt den Block aus "
              "Zeile "_cp +
              first);
      break;
    }
  }
  if (file.open_division_line != 0)
    add(file.open_division_line,
        "FileDivisionBegin ohne FileDivisionEnd bis zum Dateiende");
}

}  // namespace

std::string Quoted(std::string_view text) {
  return '"' + Visible(text) + '"';
}

std::string Visible(std::string_view text) {
  std::string quoted;
  for (char c : text) {
    if (c == '\r') {
      quoted += "\\r";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      // Four characters and the closing NUL fit, as for \x1a. The unsigned cast in the test above
      // keeps bytes from 0x80 up, such as CP437 umlauts, from counting as negative and being
      // escaped where char is signed.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
      quoted += hex;
    } else {
      quoted += c;
    }
  }
  return quoted;
}

ControlFile ReadControlFile(std::string_view bytes, fa::BbsPlatform platform) {
  ControlFile file;
  file.compiled = fa::CompileFileAreas(bytes, platform);
  for (const fa::LineNote& note : file.compiled.notes)
    file.findings.push_back(
        {static_cast<size_t>(note.first_line), NoteText(note, platform)});
  for (const fa::UnreadStatement& unread : file.compiled.unread)
    file.findings.push_back(
        {static_cast<size_t>(unread.line), UnreadText(file.compiled, unread)});
  AddAreaFindings(file.compiled, &file.findings);
  SortByLine(&file.findings);
  return file;
}

}  // namespace areas
