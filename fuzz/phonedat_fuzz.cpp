// PHONE.DAT from anywhere: any bytes load, and a loaded list saved and loaded
// again gives the same records, with a trailing piece kept beside the file.

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "contacts/contactlist.h"

namespace {

// mkdtemp fills in the X's within the string's own buffer, so tmpl afterwards holds the folder's
// real path.
std::string Folder() {
  std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string tmpl = base + "/wq-phonefuzz-XXXXXX";
  if (!::mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made at the first input and kept for the rest of the process, so every input works on the same
  // two paths; the truncating write and the unlink keep one input's files from reaching the next.
  static const std::string folder = Folder();
  const std::string path = TContactList::PathIn(folder + "/");
  const std::string piecePath = path + std::string(contacts::kPieceSuffix);
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ::unlink(piecePath.c_str());

  TContactList list(path);
  const TContactLoad load = list.Load();
  if (!load.ok) std::abort();
  // Whole records are counted and the rest is the piece: an input of two records and 5 bytes must
  // give Size() 2 and pieceBytes 5.
  if (list.Size() != size / contacts::kRecordSize ||
      load.pieceBytes != size % contacts::kRecordSize)
    std::abort();
  if (!list.Save().ok) std::abort();

  TContactList again(path);
  const TContactLoad reload = again.Load();
  // The saved file must hold whole records only, so the second load finds no piece. Equal sizes
  // also keep the iterator a below within its list.
  if (!reload.ok || reload.pieceBytes != 0 || again.Size() != list.Size()) std::abort();
  auto a = list.Records().begin();
  for (const auto& node : again.Records()) {
    if (node.record.Bytes() != a->record.Bytes()) std::abort();
    for (auto field :
         {TContactField::Name, TContactField::Address, TContactField::Phone, TContactField::Notes})
      if (node.record.Text(field).find('\0') != std::string_view::npos) std::abort();
    ++a;
  }
  // The piece is the input's last pieceBytes bytes.
  const std::string piece(reinterpret_cast<const char*>(data) + size - load.pieceBytes,
                          load.pieceBytes);
  if (load.pieceBytes && Slurp(piecePath) != piece) std::abort();
  return 0;
}
