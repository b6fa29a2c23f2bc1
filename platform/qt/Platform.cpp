// SPDX-License-Identifier: MIT
#include "platform/qt/Platform.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/Form.h"
#include "platform/qt/FileReplacement.h"
#include "platform/qt/QtText.h"
#include "res/EmbeddedResources.h"

namespace qtplatform {

// Qt's messages while the application starts. Where no display can be
// opened, Qt's last one is fatal (an abort with advice to reinstall); the
// program says what is wrong instead and ends before it has done anything.
// The others are passed on once the start has succeeded, or when Qt ends
// the process during the start for another reason (a display that goes away
// while it connects). The platform holds them.
struct StartMessages {
  struct Message {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
  };
  std::vector<Message> messages;
  QtMessageHandler handlerBefore = nullptr;
};

namespace {

constexpr char kIconName[] = "velmora";
constexpr char16_t kProgramIcon[] = u"MAINICON";
// The sizes of the program's icon, besides the large one, that it carries.
constexpr int kSmallIconSizes[] = {16, 22, 24, 32};
constexpr char kNoSharedMemory[] = "QT_XCB_NO_MITSHM";

// The messages of the platform whose application is starting, only while
// it starts: Qt's message handler is given nothing else to find them by.
StartMessages* starting = nullptr;

void PassStartMessagesOn() {
  if (starting == nullptr) return;
  StartMessages& start = *starting;
  starting = nullptr;
  qInstallMessageHandler(start.handlerBefore);
  for (const StartMessages::Message& message : start.messages) {
    const QMessageLogContext context(message.file.constData(), message.line, message.function.constData(),
                                     message.category.constData());
    start.handlerBefore(message.type, context, message.text);
  }
}

std::string DisplayNames() {
  auto named = [](const char* variable) {
    const QByteArray value = qgetenv(variable);
    return std::string(variable) + (value.isEmpty() ? " is not set" : "=" + value.toStdString());
  };
  return named("DISPLAY") + ", " + named("WAYLAND_DISPLAY");
}

std::string ChosenPlatform() {
  const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
  return chosen.isEmpty() ? std::string() : " (QT_QPA_PLATFORM=" + chosen.toStdString() + ")";
}

// The platform plug-ins Qt tried and could not use, as its loader names them
// in its messages; `found` tells whether the plug-in itself was there.
struct FailedPlugin {
  std::string name;
  bool found;
};

std::vector<FailedPlugin> FailedPlugins() {
  static const QRegularExpression tried(QStringLiteral("^Could not (find|load) the Qt platform plugin \"([^\"]*)\""));
  std::vector<FailedPlugin> failed;
  if (starting == nullptr) return failed;
  for (const StartMessages::Message& message : starting->messages) {
    const QRegularExpressionMatch match = tried.match(message.text);
    if (match.hasMatch()) failed.push_back({match.captured(2).toStdString(), match.captured(1) == u"load"});
  }
  return failed;
}

// The plug-ins that draw on an X or Wayland display fail where the display
// cannot be opened; any other one failing is the plug-in's own fault.
bool IsDisplayPlugin(const std::string& name) { return name.rfind("xcb", 0) == 0 || name.rfind("wayland", 0) == 0; }

void SayWhyTheStartFailed(const QString& fatal) {
  for (const FailedPlugin& plugin : FailedPlugins()) {
    if (IsDisplayPlugin(plugin.name)) continue;
    if (plugin.found) {
      std::fprintf(stderr, "velmora: the Qt platform plug-in \"%s\" could not be started%s\n", plugin.name.c_str(),
                   ChosenPlatform().c_str());
    } else {
      std::fprintf(stderr, "velmora: there is no Qt platform plug-in \"%s\"%s\n", plugin.name.c_str(),
                   ChosenPlatform().c_str());
    }
    return;
  }
  // A plug-in may also end the start itself (eglfs without a DRM device):
  // the one asked for is then the one that failed.
  const QString first = qEnvironmentVariable("QT_QPA_PLATFORM").section(u';', 0, 0).section(u':', 0, 0);
  if (!first.isEmpty() && !IsDisplayPlugin(first.toStdString())) {
    std::fprintf(stderr, "velmora: the Qt platform plug-in \"%s\" could not be started%s: %s\n",
                 first.toStdString().c_str(), ChosenPlatform().c_str(), fatal.simplified().toStdString().c_str());
    return;
  }
  std::fprintf(stderr, "velmora: no display could be opened (%s)\n", DisplayNames().c_str());
}

void CollectStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    SayWhyTheStartFailed(text);
    std::fflush(stderr);
    std::_Exit(1);
  }
  if (starting != nullptr) {
    starting->messages.push_back({type, context.file, context.function, context.category, context.line, text});
  }
}

std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv, StartMessages& start) {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  starting = &start;
  start.handlerBefore = qInstallMessageHandler(CollectStartMessage);
  static const bool passedOnAtExit = std::atexit(PassStartMessagesOn) == 0;
  static_cast<void>(passedOnAtExit);
  // Repaints reach the X server through the connection, not through shared
  // memory. With shared memory Qt makes a round trip to the server before it
  // paints again where it painted last (the server may still be reading
  // there): the countdown's display repaints the same place every second, and
  // the round trip doubled a tick's wake-ups and delayed its repaint. The
  // window's repaints are small. The variable is Qt's own switch, read once
  // the connection is made; it is taken back then, so that nothing started
  // from here inherits it, and one set by the user is left alone.
  const bool sharedMemoryChosen = qEnvironmentVariableIsSet(kNoSharedMemory);
  if (!sharedMemoryChosen) qputenv(kNoSharedMemory, "1");
  std::unique_ptr<QApplication> application;
  try {
    application = std::make_unique<QApplication>(argc, argv);
  } catch (...) {
    // The platform, and its messages with it, will not be.
    if (!sharedMemoryChosen) qunsetenv(kNoSharedMemory);
    PassStartMessagesOn();
    throw;
  }
  if (!sharedMemoryChosen) qunsetenv(kNoSharedMemory);
  PassStartMessagesOn();
  // A plug-in that starts without a screen (linuxfb with no frame buffer)
  // would end the program with Qt's abort at its first window.
  if (QGuiApplication::primaryScreen() == nullptr) {
    std::fprintf(stderr, "velmora: the Qt platform plug-in \"%s\" has no screen to show the window on%s\n",
                 QGuiApplication::platformName().toStdString().c_str(), ChosenPlatform().c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  return application;
}

}  // namespace

QtPlatform::QtPlatform(int& argc, char** argv, std::unique_ptr<ProcessLauncher> launcher)
    : startMessages_(std::make_unique<StartMessages>()),
      ownApplication_(MakeApplication(argc, argv, *startMessages_)),
      launcher_(launcher ? std::move(launcher) : std::make_unique<SystemProcessLauncher>()),
      system_(*launcher_, windows_) {
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kIconName));
  // The window is Chinese whatever the locale; without Qt's translation
  // (a recommended package) Qt's texts stay English.
  if (qtTexts_.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qtTexts_);
  }
  // Hidden windows are the program's business; only Exit ends it.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  system_.shortcutIcon = [this] { return ShortcutIcon(); };
  QObject::connect(qApp, &QApplication::focusChanged, &connections_, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

QtPlatform::~QtPlatform() = default;

std::optional<std::string> QtPlatform::LoadResource(const text::String& type, const text::String& name) {
  return res::FindEmbeddedResource(type, name);
}

QIcon QtPlatform::IconResource(const controls::Icon& icon) {
  auto known = icons_.find(icon.resourceName);
  if (known != icons_.end()) return known->second;
  return icons_[icon.resourceName] = DecodeIcon(icon.resourceName);
}

QImage QtPlatform::DecodePng(const text::String& name) {
  std::optional<std::string> bytes = LoadResource(u"PNG", name);
  if (!bytes) return QImage();
  QByteArray data = QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
  QBuffer buffer(&data);
  // The resource is a PNG: read by Qt's own PNG reader alone. Asked to
  // detect the format (even with the format named), Qt first loads every
  // image plugin and its libraries to ask whether they take it.
  QImageReader reader(&buffer, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

QIcon QtPlatform::DecodeIcon(const text::String& name) {
  const QImage image = DecodePng(name);
  if (image.isNull()) return QIcon();
  QIcon icon(QPixmap::fromImage(image));
  // The small sizes a notification area draws, each drawn for its size
  // where the program carries it, rather than the large image scaled down.
  for (int size : kSmallIconSizes) {
    const QImage small = DecodePng(name + u"_" + FromQString(QString::number(size)));
    if (!small.isNull()) icon.addPixmap(QPixmap::fromImage(small));
  }
  // Installed, the icon theme has the program's icon by name; a tray host
  // that looks icons up by name then finds every size of it there.
  if (name == kProgramIcon && InstalledInIconTheme()) return QIcon::fromTheme(QString::fromLatin1(kIconName), icon);
  return icon;
}

bool QtPlatform::InstalledInIconTheme() {
  return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/icons/hicolor/128x128/apps/") +
                   kIconName + QStringLiteral(".png"))
      .isFile();
}

int QtPlatform::Scaled(const controls::Control& control, int length) const {
  const controls::Form* form = control.Owner();
  const int layoutPpi = form != nullptr && form->PixelsPerInch() > 0 ? form->PixelsPerInch() : 96;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double screenPpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
  return static_cast<int>(std::lround(length * screenPpi / layoutPpi));
}

void QtPlatform::AddControl(const controls::Control& control, ControlPeer& peer, const QWidget* widget) {
  peers_[&control] = &peer;
  controlOfWidget_[widget] = const_cast<controls::Control*>(&control);
}

void QtPlatform::RemoveControl(const controls::Control& control) {
  peers_.erase(&control);
  std::erase_if(controlOfWidget_, [&control](const auto& entry) { return entry.second == &control; });
}

ControlPeer* QtPlatform::PeerOf(const controls::Control* control) const {
  auto it = peers_.find(control);
  return it != peers_.end() ? it->second : nullptr;
}

controls::Control* QtPlatform::ControlAt(const QWidget* widget) const {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    auto it = controlOfWidget_.find(widget);
    if (it != controlOfWidget_.end()) return it->second;
  }
  return nullptr;
}

void QtPlatform::FocusChanged(QWidget* now) {
  controls::Control* control = ControlAt(now);
  if (control == nullptr || control->Owner() == nullptr || control == control->Owner()) return;
  control->Owner()->FocusMoved(control);
}

QString QtPlatform::ShortcutIcon() {
  // Installed: the icon theme has it by name.
  if (InstalledInIconTheme()) return QString::fromLatin1(kIconName);
  // Run from where it was built: a copy of the program's icon in the user's data folder.
  std::optional<std::string> bytes = LoadResource(u"PNG", kProgramIcon);
  const QString folder = UserDataFolder() + QStringLiteral("/velmora");
  const QString path = folder + QStringLiteral("/velmora.png");
  if (!bytes || !QDir().mkpath(folder)) return QString();
  // Replaced whole, so a link planted at the name is never written through.
  if (ReplaceFileContents(path, QByteArray::fromStdString(*bytes), 0644) != 0) return QString();
  return path;
}

}  // namespace qtplatform
