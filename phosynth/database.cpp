#include "phosynth/database.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace zb::phosynth {
namespace {

// File layout, all numbers little-endian:
//   "ZBDIPH02", u32 sample rate, f32 period, u32 phonemes, u32 diphones,
//   u32 marks, u32 samples, u16 info length + info bytes,
//   per phoneme: u8 length + name bytes,
//   per diphone: u16 left, u16 right, then u32 offset, size, start, boundary,
//                end, fixedFrom, firstMark, markCount,
//   marks as f32, zero bytes up to a multiple of kSampleAlignment from the
//   file's start, samples as i16.
// The padding lets the samples be used in place in the mapped file; files
// of the first layout ("ZBDIPH01", no padding) are still read, by copying.
constexpr char kMagic[8] = {'Z', 'B', 'D', 'I', 'P', 'H', '0', '2'};
constexpr char kMagicUnpadded[8] = {'Z', 'B', 'D', 'I', 'P', 'H', '0', '1'};
constexpr size_t kSampleAlignment = 16;
static_assert(std::endian::native == std::endian::little, "the file format is little-endian");

size_t Padding(size_t position) {
  return (kSampleAlignment - position % kSampleAlignment) % kSampleAlignment;
}

class Reader {
 public:
  explicit Reader(std::span<const std::byte> data) : data_(data) {}
  std::span<const std::byte> Take(size_t n) {
    if (n > data_.size() - pos_) throw std::runtime_error("database file is truncated");
    const auto part = data_.subspan(pos_, n);
    pos_ += n;
    return part;
  }
  void Bytes(void* out, size_t n) { std::memcpy(out, Take(n).data(), n); }
  template <typename T>
  T Get() {
    T v;
    Bytes(&v, sizeof v);
    return v;
  }
  std::string Text(size_t n) {
    const auto part = Take(n);
    return std::string(reinterpret_cast<const char*>(part.data()), n);
  }
  size_t Position() const { return pos_; }
  size_t Left() const { return data_.size() - pos_; }

 private:
  std::span<const std::byte> data_;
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

// A whole file mapped read-only; unmapped with the last owner.
class MappedFile {
 public:
  static std::shared_ptr<const MappedFile> Open(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open the database " + file.string());
    struct stat info {};
    const bool sized = ::fstat(fd, &info) == 0;
    void* data = MAP_FAILED;
    const auto size = sized ? static_cast<size_t>(info.st_size) : 0;
    if (size > 0) data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);  // the mapping stays without it
    if (!sized) throw std::runtime_error("cannot read the database " + file.string());
    auto mapped = std::make_shared<MappedFile>();
    if (data != MAP_FAILED) {
      mapped->data_ = data;
      mapped->size_ = size;
    } else if (size > 0) {
      throw std::runtime_error("cannot map the database " + file.string());
    }
    return mapped;
  }
  MappedFile() = default;
  ~MappedFile() {
    if (data_) ::munmap(data_, size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const std::byte> Bytes() const { return {static_cast<const std::byte*>(data_), size_}; }

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
};

// The database in `bytes`. With a keeper (that holds the bytes), the samples
// of a padded file stay where they are; otherwise they are copied.
VoiceDatabase Parse(std::span<const std::byte> bytes, std::shared_ptr<const void> keeper) {
  Reader r(bytes);
  char magic[8];
  r.Bytes(magic, sizeof magic);
  const bool padded = std::memcmp(magic, kMagic, sizeof magic) == 0;
  Check(padded || std::memcmp(magic, kMagicUnpadded, sizeof magic) == 0, "not a diphone database");
  VoiceDatabase db;
  db.sampleRate = r.Get<uint32_t>();
  db.period = r.Get<float>();
  const auto phonemeCount = r.Get<uint32_t>();
  const auto diphoneCount = r.Get<uint32_t>();
  const auto markCount = r.Get<uint32_t>();
  const auto sampleCount = r.Get<uint32_t>();
  Check(db.sampleRate >= 8000 && db.sampleRate <= 48000, "sample rate");
  Check(db.period >= 20 && db.period <= 1000, "pitch period");
  Check(phonemeCount >= 1 && phonemeCount <= 1000, "phoneme count");
  // Counts are checked against the bytes left before anything is reserved.
  Check(diphoneCount <= phonemeCount * phonemeCount, "diphone count");
  Check(
      uint64_t(diphoneCount) * 36 + uint64_t(markCount) * 4 + uint64_t(sampleCount) * 2 <= r.Left(),
      "counts larger than the file");
  db.info = r.Text(r.Get<uint16_t>());
  db.phonemes.reserve(phonemeCount);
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
    Check(d.start <= d.boundary && d.boundary <= d.end && d.end <= d.size, "diphone cut points");
    Check(d.start <= d.fixedFrom && d.fixedFrom <= d.boundary, "diphone fixed part");
    Check(uint64_t(d.firstMark) + d.markCount <= markCount, "diphone marks out of range");
  }
  db.marks.resize(markCount);
  r.Bytes(db.marks.data(), markCount * sizeof(float));
  if (padded) {
    const auto pad = r.Take(Padding(r.Position()));
    Check(std::all_of(pad.begin(), pad.end(), [](std::byte b) { return b == std::byte{0}; }),
          "padding before the samples");
  }
  const auto raw = r.Take(size_t{sampleCount} * sizeof(int16_t));
  const auto* first = reinterpret_cast<const int16_t*>(raw.data());
  const bool aligned = reinterpret_cast<uintptr_t>(raw.data()) % alignof(int16_t) == 0;
  if (keeper && aligned) {
    db.samples = SampleStore(std::move(keeper), {first, sampleCount});
  } else {
    std::vector<int16_t> copy(sampleCount);
    std::memcpy(copy.data(), raw.data(), raw.size());
    db.samples.assign(std::move(copy));
  }
  for (const auto& d : db.diphones) {
    for (uint32_t m = 0; m < d.markCount; ++m) {
      const float pos = db.marks[d.firstMark + m];
      Check(pos >= 0 && pos <= d.size, "pitch mark outside its diphone");
    }
  }
  db.Index();
  return db;
}

}  // namespace

void SampleStore::Own() {
  if (!keeper_) return;
  std::vector<int16_t> copy(mapped_.begin(), mapped_.end());
  Drop();
  owned_ = std::move(copy);
}

void VoiceDatabase::Index() {
  names_.clear();
  for (size_t i = 0; i < phonemes.size(); ++i) names_.emplace(phonemes[i], static_cast<int>(i));
  const size_t n = phonemes.size();
  pairs_.assign(n * n, -1);
  for (size_t i = 0; i < diphones.size(); ++i) {
    pairs_[diphones[i].left * n + diphones[i].right] = static_cast<int32_t>(i);
  }
}

int VoiceDatabase::PhonemeIndex(std::string_view name) const {
  auto it = names_.find(name);
  return it == names_.end() ? -1 : it->second;
}

int VoiceDatabase::Find(int left, int right) const {
  const int n = static_cast<int>(phonemes.size());
  if (left < 0 || right < 0 || left >= n || right >= n) return -1;
  return pairs_[left * n + right];
}

bool VoiceDatabase::Rename(const std::string& from, const std::string& to) {
  auto it = names_.find(from);
  if (it == names_.end() || (from != to && names_.count(to))) return false;
  const int index = it->second;
  names_.erase(it);
  names_.emplace(to, index);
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
  const auto mapped = MappedFile::Open(file);
  return Parse(mapped->Bytes(), mapped);
}

VoiceDatabase ParseDatabase(std::span<const std::byte> file) {
  return Parse(file, nullptr);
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
  const std::vector<char> padding(Padding(w.Data().size()), 0);
  w.Bytes(padding.data(), padding.size());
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
