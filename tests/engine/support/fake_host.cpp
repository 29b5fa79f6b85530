/*
 * Answers the engine's requests from values a test sets beforehand, calling back into the engine
 * before the request returns. Each ask is counted first, so it shows even when no answer follows.
 */
#include "support/fake_host.h"

#include <utility>

#include "engine/engine.h"

namespace horodisk::test {

void FakeHost::ChoosePictureFile() {
    ++pictureAsked;
    if (engine && !pictureAnswer.empty()) engine->ExportPicture(pictureAnswer);
}

void FakeHost::AskSaveChanges() {
    ++saveAsked;
    if (engine && saveAnswer) engine->SaveChanges_Answer(*saveAnswer);
}

std::unique_ptr<Printer> FakeHost::OpenDefaultPrinter() {
    // Moving empties nextPrinter, so a second request gets null.
    return std::move(nextPrinter);
}

std::unique_ptr<PictureFile> FakeHost::CreatePictureFile(const std::string& path,
                                                         PictureFormat format, SizeMm size) {
    if (!nextPicture) return nullptr;
    nextPicture->path = path;
    nextPicture->format = format;
    nextPicture->size = size;
    // The exchange clears nextPicture, so each job serves one picture.
    return std::make_unique<RecordingPicture>(*std::exchange(nextPicture, nullptr));
}

}  // namespace horodisk::test
