#include "Lv2Host.h"

#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/state/state.h>
#include <lv2/time/time.h>
#include <lv2/ui/ui.h>

#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

namespace pelmora::hosting
{
namespace
{
constexpr std::size_t eventBufferBytes = 64 * 1024;

// URIs to numbers and back, as every LV2 host keeps them.
class UridMap
{
public:
    UridMap()
    {
        mapFeature = { this, [] (LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridMap*> (h)->map (uri); } };
        unmapFeature = { this, [] (LV2_URID_Unmap_Handle h, LV2_URID urid) { return static_cast<UridMap*> (h)->unmap (urid); } };
    }

    LV2_URID map (const char* uri)
    {
        const std::lock_guard<std::mutex> guard (lock);
        const auto found = ids.find (uri);
        if (found != ids.end())
            return found->second;
        uris.emplace_back (uri);
        return ids[uri] = (LV2_URID) uris.size();
    }

    const char* unmap (LV2_URID urid)
    {
        const std::lock_guard<std::mutex> guard (lock);
        return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
    }

    LV2_URID_Map mapFeature;
    LV2_URID_Unmap unmapFeature;

private:
    std::mutex lock;
    std::map<std::string, LV2_URID> ids;
    std::deque<std::string> uris;
};

struct Port
{
    enum class Kind
    {
        audio,
        control,
        events,
        other
    };
    Kind kind = Kind::other;
    bool input = false;
    std::string symbol;
    float value = 0.0f;       // a control port's, as the plug-in reads it
    float saved = 0.0f;       // its value handed to a state being saved
    std::vector<float> audio; // an audio port's
};
} // namespace

struct Lv2Host::Impl
{
    Settings settings;
    UridMap urids;
    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    std::vector<Port> ports;
    // The control values as the host keeps them, for any thread; each block starts
    // by writing them into the ports, as Ardour's shadow values are.
    std::unique_ptr<std::atomic<float>[]> controls;
    std::vector<int> audioOutputs;
    int eventPort = -1;
    bool active = false;

    // the event input: a sequence forged before each block
    std::vector<std::uint64_t> eventBuffer = std::vector<std::uint64_t> (eventBufferBytes / sizeof (std::uint64_t));
    LV2_Atom_Forge forge {};
    struct Queued
    {
        TransportEvent transport;
        bool midi = false;
        std::uint8_t bytes[3] {};
    };
    std::vector<Queued> queue;

    // features
    std::int32_t maxBlock = 0, minBlock = 1, sequenceSize = (std::int32_t) eventBufferBytes;
    float sampleRateOption = 0.0f;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature {}, unmapFeature {}, optionsFeature {}, boundedFeature {};
    std::vector<const LV2_Feature*> features;

    ~Impl()
    {
        if (instance != nullptr)
        {
            if (active)
                lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
        if (world != nullptr)
            lilv_world_free (world);
    }

    LV2_URID id (const char* uri) { return urids.map (uri); }

    void makeFeatures()
    {
        maxBlock = settings.maxBlock;
        sampleRateOption = (float) settings.sampleRate;
        const auto atomInt = id (LV2_ATOM__Int);
        if (settings.tellsBlockLength)
        {
            options.push_back ({ LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__maxBlockLength), sizeof (std::int32_t), atomInt, &maxBlock });
            options.push_back ({ LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__minBlockLength), sizeof (std::int32_t), atomInt, &minBlock });
            options.push_back ({ LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__nominalBlockLength), sizeof (std::int32_t), atomInt, &maxBlock });
        }
        options.push_back ({ LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__sequenceSize), sizeof (std::int32_t), atomInt, &sequenceSize });
        options.push_back ({ LV2_OPTIONS_INSTANCE, 0, id (LV2_PARAMETERS__sampleRate), sizeof (float), id (LV2_ATOM__Float), &sampleRateOption });
        options.push_back ({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });

        mapFeature = { LV2_URID__map, &urids.mapFeature };
        unmapFeature = { LV2_URID__unmap, &urids.unmapFeature };
        optionsFeature = { LV2_OPTIONS__options, options.data() };
        boundedFeature = { LV2_BUF_SIZE__boundedBlockLength, nullptr };
        features = { &mapFeature, &unmapFeature, &optionsFeature };
        if (settings.tellsBlockLength)
            features.push_back (&boundedFeature);
        features.push_back (nullptr);
    }

    bool findPorts (juce::String& error)
    {
        auto uri = [this] (const char* u) { return lilv_new_uri (world, u); };
        LilvNode* audio = uri (LV2_CORE__AudioPort);
        LilvNode* control = uri (LV2_CORE__ControlPort);
        LilvNode* atom = uri (LV2_ATOM__AtomPort);
        LilvNode* input = uri (LV2_CORE__InputPort);

        const auto count = lilv_plugin_get_num_ports (plugin);
        std::vector<float> defaults (count);
        lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, defaults.data());

        ports.resize (count);
        controls.reset (new std::atomic<float>[count]);
        for (uint32_t i = 0; i < count; ++i)
        {
            const auto* lilvPort = lilv_plugin_get_port_by_index (plugin, i);
            auto& port = ports[i];
            port.symbol = lilv_node_as_string (lilv_port_get_symbol (plugin, lilvPort));
            port.input = lilv_port_is_a (plugin, lilvPort, input);
            if (lilv_port_is_a (plugin, lilvPort, audio))
                port.kind = Port::Kind::audio;
            else if (lilv_port_is_a (plugin, lilvPort, control))
                port.kind = Port::Kind::control;
            else if (lilv_port_is_a (plugin, lilvPort, atom))
                port.kind = Port::Kind::events;

            if (port.kind == Port::Kind::control)
                port.value = std::isnan (defaults[i]) ? 0.0f : defaults[i];
            controls[i].store (port.value);
            if (port.kind == Port::Kind::audio)
            {
                port.audio.assign ((size_t) settings.maxBlock, 0.0f);
                if (! port.input)
                    audioOutputs.push_back ((int) i);
            }
            if (port.kind == Port::Kind::events && port.input && eventPort < 0)
                eventPort = (int) i;
        }

        for (auto* node : { audio, control, atom, input })
            lilv_node_free (node);

        if (audioOutputs.empty())
            error = "the plug-in has no audio output";
        return error.isEmpty();
    }

    void connectPorts()
    {
        for (size_t i = 0; i < ports.size(); ++i)
        {
            auto& port = ports[i];
            void* data = nullptr;
            switch (port.kind)
            {
                case Port::Kind::audio: data = port.audio.data(); break;
                case Port::Kind::control: data = &port.value; break;
                case Port::Kind::events: data = (int) i == eventPort ? eventBuffer.data() : nullptr; break;
                case Port::Kind::other: break;
            }
            lilv_instance_connect_port (instance, (uint32_t) i, data);
        }
    }

    void forgeEvents()
    {
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<std::uint8_t*> (eventBuffer.data()), eventBufferBytes);
        LV2_Atom_Forge_Frame sequence;
        lv2_atom_forge_sequence_head (&forge, &sequence, 0);

        for (const auto& queued : queue)
        {
            const auto& e = queued.transport;
            lv2_atom_forge_frame_time (&forge, e.offset);
            if (queued.midi)
            {
                lv2_atom_forge_atom (&forge, 3, midiEvent);
                lv2_atom_forge_write (&forge, queued.bytes, 3);
                continue;
            }

            LV2_Atom_Forge_Frame object;
            lv2_atom_forge_object (&forge, &object, 0, timePosition);
            if (e.frame)
                lv2_atom_forge_key (&forge, timeFrame), lv2_atom_forge_long (&forge, *e.frame);
            if (e.speed)
                lv2_atom_forge_key (&forge, timeSpeed), lv2_atom_forge_float (&forge, (float) *e.speed);
            if (e.bar)
                lv2_atom_forge_key (&forge, timeBar), lv2_atom_forge_long (&forge, (std::int64_t) *e.bar);
            if (e.barBeat)
                lv2_atom_forge_key (&forge, timeBarBeat), lv2_atom_forge_float (&forge, (float) *e.barBeat);
            if (e.beat)
                lv2_atom_forge_key (&forge, timeBeat), lv2_atom_forge_double (&forge, *e.beat);
            if (e.beatUnit)
                lv2_atom_forge_key (&forge, timeBeatUnit), lv2_atom_forge_int (&forge, (std::int32_t) *e.beatUnit);
            if (e.beatsPerBar)
                lv2_atom_forge_key (&forge, timeBeatsPerBar), lv2_atom_forge_float (&forge, (float) *e.beatsPerBar);
            if (e.bpm)
                lv2_atom_forge_key (&forge, timeBeatsPerMinute), lv2_atom_forge_float (&forge, (float) *e.bpm);
            lv2_atom_forge_pop (&forge, &object);
        }
        lv2_atom_forge_pop (&forge, &sequence);
        queue.clear();
    }

    LV2_URID timePosition = 0, timeFrame = 0, timeSpeed = 0, timeBar = 0, timeBarBeat = 0, timeBeat = 0,
             timeBeatUnit = 0, timeBeatsPerBar = 0, timeBeatsPerMinute = 0, midiEvent = 0;

    void mapTimeUris()
    {
        lv2_atom_forge_init (&forge, &urids.mapFeature);
        timePosition = id (LV2_TIME__Position);
        timeFrame = id (LV2_TIME__frame);
        timeSpeed = id (LV2_TIME__speed);
        timeBar = id (LV2_TIME__bar);
        timeBarBeat = id (LV2_TIME__barBeat);
        timeBeat = id (LV2_TIME__beat);
        timeBeatUnit = id (LV2_TIME__beatUnit);
        timeBeatsPerBar = id (LV2_TIME__beatsPerBar);
        timeBeatsPerMinute = id (LV2_TIME__beatsPerMinute);
        midiEvent = id (LV2_MIDI__MidiEvent);
    }
};

Lv2Host::Lv2Host (std::unique_ptr<Impl> i) : impl (std::move (i)) {}
Lv2Host::~Lv2Host() = default;

std::unique_ptr<Lv2Host> Lv2Host::load (const juce::String& bundlePath, const Settings& settings, juce::String& error)
{
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->world = lilv_world_new();
    impl->mapTimeUris();
    impl->makeFeatures();
    impl->queue.reserve (256);

    const auto folder = juce::File (bundlePath).getFullPathName() + "/";
    LilvNode* bundle = lilv_new_file_uri (impl->world, nullptr, folder.toRawUTF8());
    lilv_world_load_bundle (impl->world, bundle);

    const auto* plugins = lilv_world_get_all_plugins (impl->world);
    LILV_FOREACH (plugins, i, plugins)
    {
        const auto* candidate = lilv_plugins_get (plugins, i);
        if (lilv_node_equals (lilv_plugin_get_bundle_uri (candidate), bundle))
        {
            impl->plugin = candidate;
            break;
        }
    }
    lilv_node_free (bundle);

    if (impl->plugin == nullptr)
    {
        error = "no LV2 plug-in in " + bundlePath;
        return nullptr;
    }
    if (! impl->findPorts (error))
        return nullptr;

    impl->instance = lilv_plugin_instantiate (impl->plugin, settings.sampleRate, impl->features.data());
    if (impl->instance == nullptr)
    {
        error = "the plug-in could not be instantiated";
        return nullptr;
    }

    impl->connectPorts();
    std::unique_ptr<Lv2Host> host (new Lv2Host (std::move (impl)));
    host->activate();
    return host;
}

juce::String Lv2Host::uri() const
{
    return lilv_node_as_uri (lilv_plugin_get_uri (impl->plugin));
}

int Lv2Host::numPorts() const
{
    return (int) impl->ports.size();
}

int Lv2Host::portIndex (const juce::String& symbol) const
{
    for (size_t i = 0; i < impl->ports.size(); ++i)
        if (impl->ports[i].symbol == symbol.toStdString())
            return (int) i;
    return -1;
}

juce::String Lv2Host::portSymbol (int index) const
{
    return impl->ports[(size_t) index].symbol;
}

void Lv2Host::setControl (int port, float value)
{
    if (port >= 0 && port < numPorts())
        impl->controls[(size_t) port].store (value);
}

void Lv2Host::setControl (const juce::String& symbol, float value)
{
    jassert (portIndex (symbol) >= 0);
    setControl (portIndex (symbol), value);
}

float Lv2Host::control (const juce::String& symbol) const
{
    const int index = portIndex (symbol);
    return index >= 0 ? impl->controls[(size_t) index].load() : 0.0f;
}

void Lv2Host::send (const TransportEvent& event)
{
    jassert (impl->queue.empty() || impl->queue.back().transport.offset <= event.offset);
    impl->queue.push_back ({ event, false, {} });
}

void Lv2Host::sendMidi (int offset, std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    Impl::Queued queued { {}, true, { status, data1, data2 } };
    queued.transport.offset = offset;
    impl->queue.push_back (queued);
}

void Lv2Host::run (int numSamples)
{
    jassert (numSamples <= impl->settings.maxBlock || ! impl->settings.tellsBlockLength);
    for (auto& port : impl->ports)
        if (port.kind == Port::Kind::audio && (int) port.audio.size() < numSamples)
            port.audio.resize ((size_t) numSamples); // only a test that breaks its own maximum gets here
    impl->connectPorts();
    for (size_t i = 0; i < impl->ports.size(); ++i)
        impl->ports[i].value = impl->controls[i].load();
    impl->forgeEvents();
    lilv_instance_run (impl->instance, (uint32_t) numSamples);
}

const float* Lv2Host::output (int channel) const
{
    return impl->ports[(size_t) impl->audioOutputs[(size_t) channel]].audio.data();
}

int Lv2Host::numOutputs() const
{
    return (int) impl->audioOutputs.size();
}

void Lv2Host::activate()
{
    if (! impl->active)
        lilv_instance_activate (impl->instance);
    impl->active = true;
}

void Lv2Host::deactivate()
{
    if (impl->active)
        lilv_instance_deactivate (impl->instance);
    impl->active = false;
}

std::string Lv2Host::saveState()
{
    auto getValue = [] (const char* symbol, void* host, uint32_t* size, uint32_t* type) -> const void* {
        auto& self = *static_cast<Lv2Host*> (host);
        const int index = self.portIndex (symbol);
        if (index < 0 || self.impl->ports[(size_t) index].kind != Port::Kind::control)
            return nullptr;
        *size = sizeof (float);
        *type = self.impl->id (LV2_ATOM__Float);
        self.impl->ports[(size_t) index].saved = self.impl->controls[(size_t) index].load();
        return &self.impl->ports[(size_t) index].saved;
    };

    auto* state = lilv_state_new_from_instance (impl->plugin, impl->instance, &impl->urids.mapFeature, nullptr, nullptr,
                                                nullptr, nullptr, getValue, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                                                impl->features.data());
    if (state == nullptr)
        return {};

    char* text = lilv_state_to_string (impl->world, &impl->urids.mapFeature, &impl->urids.unmapFeature, state,
                                       "urn:pelmora:session-state", nullptr);
    std::string saved = text != nullptr ? text : "";
    lilv_free (text);
    lilv_state_free (state);
    return saved;
}

bool Lv2Host::restoreState (const std::string& saved, bool portValues)
{
    auto* state = lilv_state_new_from_string (impl->world, &impl->urids.mapFeature, saved.c_str());
    if (state == nullptr)
        return false;

    auto setValue = [] (const char* symbol, void* host, const void* value, uint32_t size, uint32_t type) {
        auto& self = *static_cast<Lv2Host*> (host);
        if (size == sizeof (float) && type == self.impl->id (LV2_ATOM__Float))
        {
            float v = 0.0f;
            std::memcpy (&v, value, sizeof (float));
            self.setControl (self.portIndex (symbol), v);
        }
    };
    lilv_state_restore (state, impl->instance, portValues ? +setValue : nullptr, this, 0, impl->features.data());
    lilv_state_free (state);
    return true;
}

//==============================================================================
struct Lv2Ui::Impl
{
    Lv2Host::Impl& host;
    Lv2Ui* owner = nullptr;
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    LV2UI_Handle handle = nullptr;
    LV2UI_Widget widget = nullptr;
    const LV2UI_Idle_Interface* idle = nullptr;

    float scale = 1.0f;
    std::vector<LV2_Options_Option> options;
    LV2UI_Resize resize {};
    LV2UI_Touch touch {};
    LV2_Feature parentFeature {}, accessFeature {}, resizeFeature {}, touchFeature {}, optionsFeature {}, mapFeature {};
    std::vector<const LV2_Feature*> features;

    explicit Impl (Lv2Host::Impl& h) : host (h) {}

    ~Impl()
    {
        if (handle != nullptr)
            descriptor->cleanup (handle);
        if (library != nullptr)
            dlclose (library);
    }
};

std::unique_ptr<Lv2Ui> Lv2Host::openUi (unsigned long parentWindow, float scaleFactor, juce::String& error)
{
    auto ui = std::make_unique<Lv2Ui::Impl> (*impl);
    LilvUIs* uis = lilv_plugin_get_uis (impl->plugin);
    const LilvUI* found = nullptr;
    LilvNode* x11 = lilv_new_uri (impl->world, LV2_UI__X11UI);
    LILV_FOREACH (uis, i, uis)
    if (lilv_ui_is_a (lilv_uis_get (uis, i), x11))
        found = lilv_uis_get (uis, i);
    lilv_node_free (x11);

    if (found == nullptr)
    {
        lilv_uis_free (uis);
        error = "the plug-in has no X11 UI";
        return nullptr;
    }

    const std::string uiUri = lilv_node_as_uri (lilv_ui_get_uri (found));
    char* binary = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_binary_uri (found)), nullptr);
    char* bundle = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_bundle_uri (found)), nullptr);
    ui->library = dlopen (binary, RTLD_NOW | RTLD_LOCAL);
    lilv_free (binary);
    lilv_uis_free (uis);

    using DescriptorFunction = const LV2UI_Descriptor* (*) (uint32_t);
    auto* descriptorFunction = ui->library != nullptr ? reinterpret_cast<DescriptorFunction> (dlsym (ui->library, "lv2ui_descriptor")) : nullptr;
    for (uint32_t i = 0; descriptorFunction != nullptr; ++i)
    {
        const auto* candidate = descriptorFunction (i);
        if (candidate == nullptr)
            break;
        if (uiUri == candidate->URI)
            ui->descriptor = candidate;
    }
    if (ui->descriptor == nullptr)
    {
        lilv_free (bundle);
        error = "the UI's module offers no UI " + juce::String (uiUri);
        return nullptr;
    }

    ui->scale = scaleFactor;
    ui->options = { { LV2_OPTIONS_INSTANCE, 0, impl->id (LV2_UI__scaleFactor), sizeof (float), impl->id (LV2_ATOM__Float), &ui->scale },
                    { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    ui->resize = { ui.get(), [] (LV2UI_Feature_Handle h, int width, int height) {
                      auto& self = *static_cast<Lv2Ui::Impl*> (h);
                      self.owner->requestedWidth = width;
                      self.owner->requestedHeight = height;
                      return 0;
                  } };
    ui->touch = { ui.get(), [] (LV2UI_Feature_Handle h, uint32_t port, bool grabbed) {
                     static_cast<Lv2Ui::Impl*> (h)->owner->touches.push_back ({ (int) port, grabbed });
                 } };
    ui->parentFeature = { LV2_UI__parent, reinterpret_cast<void*> (parentWindow) };
    ui->accessFeature = { LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle (impl->instance) };
    ui->resizeFeature = { LV2_UI__resize, &ui->resize };
    ui->touchFeature = { LV2_UI__touch, &ui->touch };
    ui->optionsFeature = { LV2_OPTIONS__options, ui->options.data() };
    ui->mapFeature = { LV2_URID__map, &impl->urids.mapFeature };
    ui->features = { &ui->parentFeature, &ui->accessFeature, &ui->resizeFeature, &ui->touchFeature,
                     &ui->optionsFeature, &ui->mapFeature, nullptr };

    auto* raw = ui.get();
    auto result = std::make_unique<Lv2Ui> (std::move (ui));
    raw->owner = result.get();

    auto write = [] (LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
        auto& self = *static_cast<Lv2Ui::Impl*> (controller);
        if (protocol != 0 || size != sizeof (float) || port >= self.host.ports.size())
            return;
        float value = 0.0f;
        std::memcpy (&value, buffer, sizeof (float));
        self.owner->writes.push_back ({ (int) port, value });
        self.host.controls[port].store (value); // as a host does: the port takes it
    };
    raw->handle = raw->descriptor->instantiate (raw->descriptor, lilv_node_as_uri (lilv_plugin_get_uri (impl->plugin)),
                                                bundle, write, raw, &raw->widget, raw->features.data());
    lilv_free (bundle);
    if (raw->handle == nullptr)
    {
        error = "the UI could not be made";
        return nullptr;
    }
    if (raw->descriptor->extension_data != nullptr)
        raw->idle = static_cast<const LV2UI_Idle_Interface*> (raw->descriptor->extension_data (LV2_UI__idleInterface));
    return result;
}

Lv2Ui::Lv2Ui (std::unique_ptr<Impl> i) : impl (std::move (i)) {}
Lv2Ui::~Lv2Ui() = default;

void Lv2Ui::idle()
{
    if (impl->idle != nullptr)
        impl->idle->idle (impl->handle);
}

void Lv2Ui::portEvent (int port, float value)
{
    impl->descriptor->port_event (impl->handle, (uint32_t) port, sizeof (float), 0, &value);
}

unsigned long Lv2Ui::window() const
{
    return (unsigned long) reinterpret_cast<std::uintptr_t> (impl->widget);
}
} // namespace pelmora::hosting
