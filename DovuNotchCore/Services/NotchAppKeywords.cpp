#include "DovuNotchCore/Services/NotchAppCatalogService.hpp"

#include "ViruVor/System/DovuAsciiCase.hpp"

#include <map>

namespace notch {

namespace {

// Keyed by the lower-case suite form of the app's name ("orvoram" for DovuRAM); most rows pair
// a Turkish word written without diacritics with English words.
const std::map<std::string, std::vector<std::string>, std::less<>>& keywordTable() {
    static const std::map<std::string, std::vector<std::string>, std::less<>> table = [] {
        const std::vector<std::string> desk = {"finder", "kes", "yapistir", "dosya", "exif", "rename"};
        const std::vector<std::string> browser = {"tarayici", "browser", "chrome", "ai", "agent", "ajan"};
        return std::map<std::string, std::vector<std::string>, std::less<>>{
            {"orvoram", {"ram", "bellek", "memory", "swap", "disk", "offload"}},
            {"orvopulse", {"cpu", "gpu", "sicaklik", "temp", "fan", "watt", "donanim", "telemetry"}},
            {"orvokill", {"kill", "oldur", "surec", "process", "donan", "port", "crash"}},
            {"orvovolt", {"pil", "battery", "sarj", "charge", "limit", "enerji", "smc"}},
            {"orvowake", {"uyku", "sleep", "awake", "uyanik", "amphetamine", "ekran"}},
            {"orvovoice", {"ses", "dikte", "voice", "dictation", "whisper", "toplanti", "meeting", "mikrofon"}},
            {"orvoplay", {"video", "player", "oynatici", "film", "altyazi", "subtitle", "4k", "hdr"}},
            {"orvoproxy", {"proxy", "https", "http", "ssl", "mitm", "trafik", "network", "debug"}},
            {"orvoterm", {"ssh", "terminal", "shell", "sunucu", "server", "tunel", "port"}},
            {"orvotor", {"tor", "onion", "gizlilik", "privacy", "vpn", "socks5", "devre"}},
            {"orvotweak", {"ayar", "tweak", "gizli", "dock", "finder", "defaults", "wifi", "qr"}},
            {"orvoclean", {"temiz", "clean", "disk", "cop", "junk", "cache", "guvenlik"}},
            {"orvoclip", {"pano", "clipboard", "kopyala", "snippet", "ocr"}},
            {"orvopdf", {"pdf", "belge", "ocr", "birlestir", "sikistir", "sansur"}},
            {"orvoshot", {"ekran", "screenshot", "kayit", "screen", "rec", "ocr"}},
            {"orvostudio", {"obs", "yayin", "stream", "video", "kayit", "kamera"}},
            {"orvocam", {"kamera", "webcam", "ayna", "teleprompter", "sunum"}},
            {"orvostage", {"pencere", "window", "yerlesim", "grid", "menubar"}},
            {"orvotab", {"alt", "tab", "pencere", "switcher", "dock"}},
            {"orvopad", {"not", "note", "hesap", "doviz", "kdv", "sticky", "yapiskan"}},
            {"orvopop", {"ceviri", "translate", "secili", "metin", "ai", "sozluk"}},
            {"orvolaunch", {"spotlight", "baslatici", "launcher", "komut", "expander"}},
            {"orvoupdate", {"guncelle", "update", "homebrew", "brew", "kaldir"}},
            {"orvotools", {"json", "jwt", "regex", "cron", "renk", "diff", "hash", "dev"}},
            {"orvoman", {"api", "postman", "rest", "graphql", "http", "curl", "mcp"}},
            {"orvobeam", {"sftp", "s3", "r2", "airdrop", "transfer", "dosya"}},
            {"orvonet", {"ag", "network", "soket", "hotspot", "firewall"}},
            {"orvodownloader", {"indir", "download", "youtube", "hls", "idm"}},
            {"orvotorrent", {"torrent", "magnet", "p2p", "indir", "rss"}},
            {"orvomixer", {"ses", "audio", "mikser", "eq", "bluetooth", "mikrofon"}},
            {"orvodisplay", {"monitor", "ekran", "parlaklik", "ddc", "hidpi", "renk"}},
            {"orvoinput", {"fare", "mouse", "trackpad", "scroll", "makro", "dpi"}},
            {"orvofocus", {"odak", "focus", "pomodoro", "kilit", "zaman", "ambiyans"}},
            {"orvoview", {"foto", "photo", "resim", "image", "galeri"}},
            {"orvozip", {"zip", "rar", "7z", "arsiv", "sikistir"}},
            {"orvoconvert", {"donustur", "convert", "ffmpeg", "gif", "video", "ses"}},
            {"orvodesk", desk},
            {"fennickpro", desk},
            {"kestrabel", browser},
            {"orvobrowser", browser},
            {"orvoremote", {"uzak", "remote", "masaustu", "anydesk", "webrtc"}},
            {"orvocut", {"kurgu", "editor", "video", "capcut", "montaj"}},
            {"orvodns", {"dns", "ag", "doh", "reklam"}},
            {"orvoflow", {"otomasyon", "workflow", "akis"}},
            {"orvofind", {"ara", "find", "dosya", "search"}},
            {"orvoread", {"oku", "read", "kitap", "epub", "sesli"}},
            {"orvowave", {"ses", "wave", "muzik", "audio"}},
            {"orvocanvas", {"cizim", "canvas", "diyagram", "tahta"}},
            {"orvomusic", {"muzik", "music", "cal", "sarki"}},
        };
    }();
    return table;
}

} // namespace

std::vector<std::string> NotchAppCatalogService::keywords(const std::string& name) {
    // The suite's lower-case form writes the brand word "dovu" as "orvo" (DovuRAM is
    // orvoram), so a bundle named either way finds its row.
    auto key = dovu::lowercasedAscii(name);
    if (key.starts_with("dovu")) {
        key.replace(0, 4, "orvo");
    }
    const auto found = keywordTable().find(key);
    return found == keywordTable().end() ? std::vector<std::string>{} : found->second;
}

} // namespace notch
