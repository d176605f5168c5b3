#include "phosynth/database.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "platform/system/files.h"
#include "platform/system/read_only_file.h"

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
  // An empty table's storage may be null, which memcpy must not be given.
  void Bytes(void* out, size_t n) {
    const auto part = Take(n);
    if (n > 0) std::memcpy(out, part.data(), n);
  }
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

// The tables of a database file (all but its samples) and where its
// samples lie. `bytes` holds at least the file's start; `file_size` is the
// whole file's.
struct Front {
  VoiceDatabase db;
  size_t samples_at = 0;  // byte offset in the file
  uint32_t sample_count = 0;
};

Front ParseFront(std::span<const std::byte> bytes, uint64_t file_size) {
  Reader r(bytes);
  char magic[8];
  r.Bytes(magic, sizeof magic);
  const bool padded = std::memcmp(magic, kMagic, sizeof magic) == 0;
  Check(padded || std::memcmp(magic, kMagicUnpadded, sizeof magic) == 0, "not a diphone database");
  Front front;
  VoiceDatabase& db = front.db;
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
  Check(uint64_t(diphoneCount) * 36 + uint64_t(markCount) * 4 + uint64_t(sampleCount) * 2 <=
            file_size - r.Position(),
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
  front.samples_at = r.Position();
  front.sample_count = sampleCount;
  Check(front.samples_at + uint64_t(sampleCount) * sizeof(int16_t) <= file_size,
        "samples cut short");
  for (const auto& d : db.diphones) {
    for (uint32_t m = 0; m < d.markCount; ++m) {
      const float pos = db.marks[d.firstMark + m];
      Check(pos >= 0 && pos <= d.size, "pitch mark outside its diphone");
    }
  }
  db.Index();
  return front;
}

// The most bytes the tables before the samples can take, from the counts
// at the file's start.
size_t FrontSizeBound(std::span<const std::byte> start) {
  Reader r(start);
  r.Take(8 + 4 + 4);
  const uint64_t phonemes = r.Get<uint32_t>(), diphones = r.Get<uint32_t>(),
                 marks = r.Get<uint32_t>();
  r.Get<uint32_t>();
  const uint64_t info = r.Get<uint16_t>();
  const uint64_t bound =
      r.Position() + info + phonemes * 256 + diphones * 36 + marks * 4 + kSampleAlignment;
  return static_cast<size_t>(std::min<uint64_t>(bound, 1u << 30));
}

// The largest database file read. Ours hold a few MiB (br4, a whole
// voice, is under 4 MiB); 256 MiB leaves room for a voice of many more
// units or a higher rate and refuses a sparse or runaway file before any
// memory is taken for it.
constexpr uint64_t kMaxDatabaseBytes = uint64_t{256} << 20;
// The magic number, the rate, the period, the four counts and the info's
// length.
constexpr size_t kHeaderBytes = 34;

// A file's name for messages: its bytes here, where names are UTF-8, and
// UTF-8 too where the system's names are wide.
std::string NameOf(const std::filesystem::path& file) {
  const std::u8string name = file.u8string();
  return std::string(name.begin(), name.end());
}

// What the platform says of a path that is not a regular file, as it
// names the kind; any other answer is the system's error.
bool IsKindOfFile(const std::string& why) {
  return why == "a folder" || why == "a FIFO" || why == "a device" || why == "not a regular file";
}

// A database file opened for reading, closed with its owner. Only a
// regular file of at most kMaxDatabaseBytes is kept open: a FIFO or a
// device never waits for a writer, and the file is looked at before
// anything is read.
class FileDescriptor {
 public:
  explicit FileDescriptor(const std::filesystem::path& file) : name_(NameOf(file)) {
    std::string why;
    file_ = platform::ReadOnlyFile::Open(file, why);
    if (!file_) {
      if (IsKindOfFile(why))
        throw std::runtime_error("the database " + name_ + " is " + why + ", not a file");
      throw std::runtime_error("cannot open the database " + name_ + ": " + why);
    }
    if (file_->Size() > kMaxDatabaseBytes) {
      file_.reset();
      throw std::runtime_error("the database " + name_ +
                               " is larger than 256 MiB, too large for a voice");
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  const platform::ReadOnlyFile& file() const { return *file_; }
  const std::string& name() const { return name_; }
  // The size the file had when it was opened.
  uint64_t Size() const { return file_->Size(); }
  // Reads up to out.size() bytes at offset; the number read, fewer only at
  // the file's end; nothing when a read fails.
  std::optional<size_t> ReadAt(uint64_t offset, std::span<std::byte> out) const {
    return file_->ReadAt(offset, out);
  }
  // Reads exactly out.size() bytes at offset; throws naming the file when
  // the read fails or the file ends first (it was cut since it was opened).
  void ReadAll(uint64_t offset, std::span<std::byte> out) const {
    errno = 0;
    const auto read = ReadAt(offset, out);
    if (!read) {
      // The system's reason when it left one.
      const std::string reason = errno != 0 ? std::string(": ") + std::strerror(errno) : "";
      throw std::runtime_error("cannot read the database " + name_ + reason);
    }
    if (*read < out.size())
      throw std::runtime_error("the database " + name_ + " was cut short while read");
  }

 private:
  std::string name_;
  std::optional<platform::ReadOnlyFile> file_;
};

// The header at the file's start: its magic number is checked before
// anything else, then that it is whole.
std::vector<std::byte> ReadHeader(const FileDescriptor& fd) {
  std::vector<std::byte> header(std::min<uint64_t>(fd.Size(), kHeaderBytes));
  fd.ReadAll(0, header);
  const bool known = header.size() >= sizeof kMagic &&
                     (std::memcmp(header.data(), kMagic, sizeof kMagic) == 0 ||
                      std::memcmp(header.data(), kMagicUnpadded, sizeof kMagic) == 0);
  Check(known, "not a diphone database");
  Check(header.size() == kHeaderBytes, "header cut short");
  return header;
}

// A whole database file mapped read-only; unmapped with the last owner.
// The file is checked as FileDescriptor checks it and its header read
// before it is mapped; the mapping covers the file's size, which the
// tables are then checked against, so nothing past the file's end is
// touched.
class MappedFile {
 public:
  static std::shared_ptr<const MappedFile> Open(const std::filesystem::path& file) {
    const FileDescriptor fd(file);
    ReadHeader(fd);
    const auto size = static_cast<size_t>(fd.Size());
    std::string why;
    auto mapping = platform::FileMapping::Map(fd.file(), size, why);
    if (!mapping) throw std::runtime_error("cannot map the database " + fd.name() + ": " + why);
    // A file cut between the look and the mapping is refused too.
    const std::optional<uint64_t> now = fd.file().CurrentSize();
    if (!now || *now < size) {
      throw std::runtime_error("the database " + fd.name() + " was cut short while read");
    }
    return std::make_shared<MappedFile>(std::move(*mapping));
  }
  explicit MappedFile(platform::FileMapping mapping) : mapping_(std::move(mapping)) {}
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const std::byte> Bytes() const { return mapping_.Bytes(); }

 private:
  platform::FileMapping mapping_;
};

// Samples read from the file into memory of their own, a page of them at a
// time as they are first needed. Untouched memory costs nothing.
class SamplesOnDemand : public SampleSource {
 public:
  SamplesOnDemand(std::unique_ptr<FileDescriptor> file, size_t samples_at, size_t count)
      : file_(std::move(file)),
        samples_at_(samples_at),
        count_(count),
        loaded_((count + kPageSamples - 1) / kPageSamples, false) {
    auto pages = platform::ZeroedPages::Reserve(std::max<size_t>(count * sizeof(int16_t), 1));
    if (!pages) throw std::runtime_error("no memory for the database's samples");
    pages_ = std::move(*pages);
    memory_ = pages_->Bytes().data();
  }
  SamplesOnDemand(const SamplesOnDemand&) = delete;
  SamplesOnDemand& operator=(const SamplesOnDemand&) = delete;

  std::span<const int16_t> Samples() const {
    return {reinterpret_cast<const int16_t*>(memory_), count_};
  }

  void Load(size_t offset, size_t count) const override {
    if (count == 0 || offset >= count_) return;
    const size_t last = std::min(offset + count, count_) - 1;
    for (size_t page = offset / kPageSamples; page <= last / kPageSamples; ++page) {
      if (loaded_[page]) continue;
      loaded_[page] = true;
      const size_t first = page * kPageSamples;
      const size_t n = std::min(kPageSamples, count_ - first);
      std::byte* into = memory_ + first * sizeof(int16_t);
      // A file cut or failing since it was loaded leaves the rest silent.
      (void)file_->ReadAt(samples_at_ + first * sizeof(int16_t), {into, n * sizeof(int16_t)});
    }
  }

 private:
  static constexpr size_t kPageSamples = 2048;  // 4 KiB

  std::unique_ptr<FileDescriptor> file_;
  size_t samples_at_;
  size_t count_;
  // Page-aligned, so the samples are aligned too.
  std::optional<platform::ZeroedPages> pages_;
  std::byte* memory_ = nullptr;
  mutable std::vector<bool> loaded_;
};

VoiceDatabase LoadMapped(const std::filesystem::path& file) {
  const auto mapped = MappedFile::Open(file);
  const auto bytes = mapped->Bytes();
  Front front = ParseFront(bytes, bytes.size());
  const auto raw = bytes.subspan(front.samples_at, size_t{front.sample_count} * sizeof(int16_t));
  if (reinterpret_cast<uintptr_t>(raw.data()) % alignof(int16_t) == 0) {
    front.db.samples =
        SampleStore(mapped, {reinterpret_cast<const int16_t*>(raw.data()), front.sample_count});
  } else {
    // A file of the first layout.
    std::vector<int16_t> copy(front.sample_count);
    if (!raw.empty()) std::memcpy(copy.data(), raw.data(), raw.size());
    front.db.samples.assign(std::move(copy));
  }
  return std::move(front.db);
}

VoiceDatabase LoadOnDemand(const std::filesystem::path& file) {
  auto fd = std::make_unique<FileDescriptor>(file);
  const uint64_t size = fd->Size();
  // The header, then the tables in one read.
  const auto header = ReadHeader(*fd);
  std::vector<std::byte> tables(std::min<uint64_t>(size, FrontSizeBound(header)));
  fd->ReadAll(0, tables);
  Front front = ParseFront(tables, size);
  auto source =
      std::make_shared<const SamplesOnDemand>(std::move(fd), front.samples_at, front.sample_count);
  front.db.samples = SampleStore(source, source->Samples(), source);
  return std::move(front.db);
}

}  // namespace

void SampleStore::Own() {
  if (!keeper_) return;
  Require(0, mapped_.size());
  std::vector<int16_t> copy(mapped_.begin(), mapped_.end());
  Drop();
  owned_ = std::move(copy);
}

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
  if (left < 0 || right < 0 || left >= n || right >= n) return -1;
  const int index = pairs_[left * n + right];
  if (index >= 0) samples.Require(diphones[index].offset, diphones[index].size);
  return index;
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

VoiceDatabase LoadDatabase(const std::filesystem::path& file, SampleLoading loading) {
  return loading == SampleLoading::kOnDemand ? LoadOnDemand(file) : LoadMapped(file);
}

VoiceDatabase ParseDatabase(std::span<const std::byte> file) {
  Front front = ParseFront(file, file.size());
  const auto raw = file.subspan(front.samples_at, size_t{front.sample_count} * sizeof(int16_t));
  std::vector<int16_t> copy(front.sample_count);
  // A database of no samples has no storage to copy into.
  if (!raw.empty()) std::memcpy(copy.data(), raw.data(), raw.size());
  front.db.samples.assign(std::move(copy));
  return std::move(front.db);
}

std::string SaveDatabase(const std::filesystem::path& file, const VoiceDatabase& db) {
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

  // Put in place whole (written beside, synced, closed, renamed), so a
  // build that stops halfway leaves no half-written database behind.
  return platform::WriteFileWhole(file, std::string_view(w.Data().data(), w.Data().size()));
}

}  // namespace zb::phosynth
