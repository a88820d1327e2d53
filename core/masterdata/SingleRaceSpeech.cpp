/*
 * Loads one subtitle line, a text per character, from the worksheet row whose key is this asset's
 * ID.
 */
#include "core/masterdata/SingleRaceSpeech.h"

#include "core/masterdata/MasterDataSheets.h"

SingleRaceSpeech::SingleRaceSpeech() : MasterDataTable(MasterDataSheets::SingleRaceSpeech, "SingleRaceSpeech") {}

// Delegates first so that the sheet names are set as in the default constructor.
SingleRaceSpeech::SingleRaceSpeech(std::string id) : SingleRaceSpeech() { ID = std::move(id); }

std::optional<engine::WorksheetError> SingleRaceSpeech::Read(const engine::Worksheet& sheet, bool commit) {
  // The copy carries ID over, since the worksheet read does not fill it.
  SingleRaceSpeech next(*this);
  engine::WorksheetReader r(sheet);
  next.Mirt = r.Text(ID, "Mirt");
  next.Pelva = r.Text(ID, "Pelva");
  next.Orvy = r.Text(ID, "Orvy");
  next.Selka = r.Text(ID, "Selka");
  next.Brisca = r.Text(ID, "Brisca");
  next.Gretholde = r.Text(ID, "Gretholde");
  next.Tamarika = r.Text(ID, "Tamarika");
  return Finish(r, next, commit);
}
