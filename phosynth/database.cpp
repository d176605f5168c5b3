/*
 * Reads and writes the voice database file and answers lookups by phoneme name and by phoneme
 * pair. LoadDatabase takes the whole file into memory, parses it in file order through Reader,
 * checks counts and references as it goes, and builds the lookup tables last with Index.
 * SaveDatabase puts out the same fields in the same order through Writer, so a change to one needs
 * the same change to the other. Find and PhonemeIndex answer from the tables, so code that fills a
 * VoiceDatabase by hand must call Index first.
 */
#include "phosynth/database.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace zb::phosynth {
namespace {

// File layout, all numbers little-endian:
//   "ZBDIPH01", u32 sample rate, f32 period, u32 phonemes, u32 diphones,
//   u32 marks, u32 samples, u16 info length + info bytes,
//   per phoneme: u8 length + name bytes,
//   per diphone: u16 left, u16 right, then u32 offset, size, start, boundary,
//                end, fixedFrom, firstMark, markCount,
//   marks as f32, samples as i16.
constexpr char kMagic[8] = {'Z', 'B', 'D', 'I', 'P', 'H', '0', '1'};
static_assert(std::endian::native == std::endian::little, "the file format is little-endian");

class Reader {
 public:
  explicit Reader(std::vector<char> data) : data_(std::move(data)) {}
  void Bytes(void* out, size_t n) {
    // pos_ never passes the size, so the subtraction cannot wrap, while pos_ + n could for a huge
    // n.
    if (n > data_.size() - pos_) throw std::runtime_error("database file is truncated");
    std::memcpy(out, data_.data() + pos_, n);
    pos_ += n;
  }
  template <typename T>
  T Get() {
    // Copied out byte by byte because names of any length come before the numbers, which may then
    // start at an unaligned address.
    T v;
    Bytes(&v, sizeof v);
    return v;
  }
  std::string Text(size_t n) {
    std::string s(n, '\0');
    Bytes(s.data(), n);
    return s;
  }
  size_t Left() const { return data_.size() - pos_; }

 private:
  std::vector<char> data_;
  size_t pos_ = 0;
};

class Writer {
 public:
  void Bytes(const void* p, size_t n) {
    auto c = static_cast<const char*>(p);
    data_.insert(data_.end(), c, c + n);
  }
  template <typename T>
  void Put(T v) {
    Bytes(&v, sizeof v);
  }
  const std::vector<char>& Data() const { return data_; }

 private:
  std::vector<char> data_;
};

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("database file is malformed: ") + what);
}

}  // namespace

void VoiceDatabase::Index() {
  names_.clear();
  // emplace keeps the first entry, so when two phonemes share a name the lower index answers for
  // it.
  for (size_t i = 0; i < phonemes.size(); ++i) names_.emplace(phonemes[i], static_cast<int>(i));
  const size_t n = phonemes.size();
  pairs_.assign(n * n, -1);
  for (size_t i = 0; i < diphones.size(); ++i) {
    // Rows go by the left phoneme: with 3 phonemes the pair 1-2 sits at 1 * 3 + 2 = 5. Of two
    // diphones with the same pair the later one wins. Both indices must be below n, which
    // LoadDatabase checks beforehand.
    pairs_[diphones[i].left * n + diphones[i].right] = static_cast<int32_t>(i);
  }
}

int VoiceDatabase::PhonemeIndex(std::string_view name) const {
  auto it = names_.find(name);
  return it == names_.end() ? -1 : it->second;
}

int VoiceDatabase::Find(int left, int right) const {
  const int n = static_cast<int>(phonemes.size());
  // This lets a -1 from PhonemeIndex be passed straight in. It also stops a right index of 3 among
  // 3 phonemes from reading the entry of pair 1-0.
  if (left < 0 || right < 0 || left >= n || right >= n) return -1;
  return pairs_[left * n + right];
}

bool VoiceDatabase::Rename(const std::string& from, const std::string& to) {
  auto it = names_.find(from);
  if (it == names_.end() || (from != to && names_.count(to))) return false;
  const int index = it->second;
  names_.erase(it);
  names_.emplace(to, index);
  // When the old name is a clone, the list keeps the phoneme's own name and only the name table
  // changes. The pair table works by index, so it needs no rebuild.
  if (phonemes[index] == from) phonemes[index] = to;
  return true;
}

bool VoiceDatabase::Clone(const std::string& from, const std::string& to) {
  auto it = names_.find(from);
  if (it == names_.end() || names_.count(to)) return false;
  names_.emplace(to, it->second);
  return true;
}

VoiceDatabase LoadDatabase(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open the database " + file.string());
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Reader r(std::move(bytes));

  char magic[8];
  r.Bytes(magic, sizeof magic);
  Check(std::memcmp(magic, kMagic, sizeof magic) == 0, "not a diphone database");
  VoiceDatabase db;
  db.sampleRate = r.Get<uint32_t>();
  db.period = r.Get<float>();
  const auto phonemeCount = r.Get<uint32_t>();
  const auto diphoneCount = r.Get<uint32_t>();
  const auto markCount = r.Get<uint32_t>();
  const auto sampleCount = r.Get<uint32_t>();
  Check(db.sampleRate >= 8000 && db.sampleRate <= 48000, "sample rate");
  Check(db.period >= 20 && db.period <= 1000, "pitch period");
  // The upper limit keeps the product below within 32 bits and the pair table at no more than a
  // million entries.
  Check(phonemeCount >= 1 && phonemeCount <= 1000, "phoneme count");
  // Counts are checked against the bytes left before anything is reserved.
  Check(diphoneCount <= phonemeCount * phonemeCount, "diphone count");
  // A diphone takes 36 bytes, two u16 and eight u32; a mark takes 4 and a sample 2. The sums are
  // 64-bit because a wrapped 32-bit product could let a huge count through to resize. The info
  // text and names are not counted, so a file short by less than their length passes here and
  // fails later in Reader.
  Check(
      uint64_t(diphoneCount) * 36 + uint64_t(markCount) * 4 + uint64_t(sampleCount) * 2 <= r.Left(),
      "counts larger than the file");
  db.info = r.Text(r.Get<uint16_t>());
  for (uint32_t i = 0; i < phonemeCount; ++i) {
    db.phonemes.push_back(r.Text(r.Get<uint8_t>()));
    Check(!db.phonemes.back().empty(), "empty phoneme name");
  }
  db.diphones.resize(diphoneCount);
  for (auto& d : db.diphones) {
    d.left = r.Get<uint16_t>();
    d.right = r.Get<uint16_t>();
    for (uint32_t* f : {&d.offset, &d.size, &d.start, &d.boundary, &d.end, &d.fixedFrom,
                        &d.firstMark, &d.markCount}) {
      *f = r.Get<uint32_t>();
    }
    Check(d.left < phonemeCount && d.right < phonemeCount, "diphone phoneme index");
    Check(uint64_t(d.offset) + d.size <= sampleCount, "diphone samples out of range");
    // With this order kept, neighbouring cut points can be subtracted as unsigned numbers without
    // wrapping.
    Check(d.start <= d.boundary && d.boundary <= d.end && d.end <= d.size, "diphone cut points");
    Check(d.start <= d.fixedFrom && d.fixedFrom <= d.boundary, "diphone fixed part");
    Check(uint64_t(d.firstMark) + d.markCount <= markCount, "diphone marks out of range");
  }
  db.marks.resize(markCount);
  r.Bytes(db.marks.data(), markCount * sizeof(float));
  db.samples.resize(sampleCount);
  r.Bytes(db.samples.data(), sampleCount * sizeof(int16_t));
  // The marks follow the diphones in the file, so their positions can only be checked now. A NaN
  // fails the comparison and is rejected too.
  for (const auto& d : db.diphones) {
    for (uint32_t m = 0; m < d.markCount; ++m) {
      const float pos = db.marks[d.firstMark + m];
      Check(pos >= 0 && pos <= d.size, "pitch mark outside its diphone");
    }
  }
  db.Index();
  return db;
}

void SaveDatabase(const std::filesystem::path& file, const VoiceDatabase& db) {
  Writer w;
  w.Bytes(kMagic, sizeof kMagic);
  w.Put<uint32_t>(db.sampleRate);
  w.Put<float>(db.period);
  w.Put<uint32_t>(db.phonemes.size());
  w.Put<uint32_t>(db.diphones.size());
  w.Put<uint32_t>(db.marks.size());
  w.Put<uint32_t>(db.samples.size());
  w.Put<uint16_t>(db.info.size());
  w.Bytes(db.info.data(), db.info.size());
  for (const auto& p : db.phonemes) {
    w.Put<uint8_t>(p.size());
    w.Bytes(p.data(), p.size());
  }
  for (const auto& d : db.diphones) {
    w.Put(d.left);
    w.Put(d.right);
    for (uint32_t f :
         {d.offset, d.size, d.start, d.boundary, d.end, d.fixedFrom, d.firstMark, d.markCount}) {
      w.Put(f);
    }
  }
  w.Bytes(db.marks.data(), db.marks.size() * sizeof(float));
  w.Bytes(db.samples.data(), db.samples.size() * sizeof(int16_t));

  // Written beside and renamed, so a build that stops halfway leaves no
  // half-written database behind.
  auto temp = file;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(w.Data().data(), static_cast<std::streamsize>(w.Data().size()));
    if (!out) throw std::runtime_error("cannot write " + temp.string());
  }
  std::filesystem::rename(temp, file);
}

}  // namespace zb::phosynth
