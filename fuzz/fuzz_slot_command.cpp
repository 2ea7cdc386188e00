// The request slot: any process of the same user may drop a datagram into it. The bytes travel
// through the real socket, the reader and the command dispatch.
#include "fuzzhome.h"

#include "core/programstate.h"
#include "mainwindow/slotlistener.h"
#include "platform/devices/mailslot.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {
// the commands that show windows do nothing here; the local times read empty labels
struct Program final : Automation::ProgramLink {
    TimetableList *frmList() override { return nullptr; }
    std::array<QString, 6> lT() override { return {}; }
    QString QiblaD() override { return {}; }
    void OpenApp() override {}
    void LookupWord(const QString &) override {}
    void DictionarySearch(const QString &) override {}
} programLink;
Common::ProgramState program;
SlotListener *listener = nullptr;
int sender = -1;
sockaddr_un to{};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::start();
    listener = new SlotListener(programLink, program);
    program.SlotPrefix = SlotListener::MakeSlotPrefix();
    if (!listener->Open())
        std::abort();
    sender = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    to.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(MailslotClass::slotPath(QStringLiteral("QorviDozade")));
    std::strncpy(to.sun_path, path.constData(), sizeof to.sun_path - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!listener)
        LLVMFuzzerInitialize(nullptr, nullptr);
    // the first byte chooses whether the message carries this machine's prefix, so that most
    // inputs reach the commands and the rest test the prefix check
    QByteArray message;
    if (size > 0 && (data[0] & 1))
        message = program.SlotPrefix.toUtf8();
    if (size > 0)
        message.append(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    ::sendto(sender, message.constData(), size_t(message.size()), MSG_DONTWAIT, reinterpret_cast<const sockaddr *>(&to),
             sizeof to);
    listener->mSlotTimer_Timer();
    return 0;
}
