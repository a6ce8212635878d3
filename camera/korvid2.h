/* Camera access library: every call but CameraGetCount takes the device
 * index (0-based enumeration order) first and returns 0 on success. */
#ifndef KORVID2_H
#define KORVID2_H

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
    KORVID2_OK = 0,
    KORVID2_ERR_INDEX = -1,      /* no device with that index */
    KORVID2_ERR_NOT_OPEN = -2,   /* CameraInit not called or failed */
    KORVID2_ERR_TIMEOUT = -3,    /* no frame within the time-out */
    KORVID2_ERR_BUFFER = -4,     /* buffer too small for the frame */
    KORVID2_ERR_ARGUMENT = -5,   /* null pointer, unknown format or value out of range */
    KORVID2_ERR_DEVICE = -6      /* the device failed or was lost */
};

enum {
    KORVID2_FORMAT_GREY8 = 2,    /* 8-bit grey */
    KORVID2_FORMAT_RGB24 = 4     /* 24-bit colour, bytes R, G, B */
};

int CameraGetCount(int* count);

int CameraInit(int dev);
int CameraFree(int dev);
int CameraReadSerialNumber(int dev, char* buffer, int length);

int CameraSetTimeout(int dev, int ms);
int CameraGetTimeout(int dev, int* ms);

int CameraGetImageSize(int dev, int* width, int* height);
int CameraGetImageBufferSize(int dev, int* size, int format);
int CameraQueryImage(int dev, unsigned char* buffer, int* size, int format);
int CameraTriggerShot(int dev);

int CameraGetResolutionCount(int dev, int* count);
int CameraGetResolution(int dev, int index, int* width, int* height);
int CameraSetResolution(int dev, int index, int* width, int* height);

int CameraSetGain(int dev, int value);
int CameraGetGain(int dev, int* value);
int CameraSetAdvancedGain(int dev, int value);
int CameraGetAdvancedGain(int dev, int* value);
int CameraSetExposure(int dev, int value);
int CameraGetExposure(int dev, int* value);
int CameraSetBlackLevel(int dev, int value);
int CameraGetBlackLevel(int dev, int* value);
int CameraSetAETarget(int dev, int value);
int CameraGetAETarget(int dev, int* value);
int CameraSetDelay(int dev, int value);
int CameraGetDelay(int dev, int* value);

int CameraSetGamma(int dev, double value);
int CameraGetGamma(int dev, double* value);
int CameraSetContrast(int dev, double value);
int CameraGetContrast(int dev, double* value);
int CameraSetSaturation(int dev, double value);
int CameraGetSaturation(int dev, double* value);

int CameraSetAEC(int dev, bool on);
int CameraGetAEC(int dev, bool* on);
int CameraSetAGC(int dev, bool on);
int CameraGetAGC(int dev, bool* on);
int CameraSetMirrorX(int dev, bool on);
int CameraGetMirrorX(int dev, bool* on);
int CameraSetMirrorY(int dev, bool on);
int CameraGetMirrorY(int dev, bool* on);
int CameraSetHighspeed(int dev, bool on);
int CameraGetHighspeed(int dev, bool* on);

/* 0 off, 1 50 Hz, 2 60 Hz */
int CameraSetAntiFlicker(int dev, int mode);
int CameraGetAntiFlicker(int dev, int* mode);
/* 2 snap mode (software trigger), 1 free run */
int CameraSetSnapMode(int dev, int mode);
int CameraGetSnapMode(int dev, int* mode);

int CameraLoadParameter(int dev, int set);
int CameraSaveParameter(int dev, int set);

enum {
    KORVID2_LINK_OTHER = 0,      /* simulated, or a transport not named here */
    KORVID2_LINK_USB3 = 1,       /* USB3 Vision */
    KORVID2_LINK_GIGE = 2        /* GigE Vision */
};

/* How the device is attached: one of KORVID2_LINK_* */
int CameraGetLinkType(int dev, int* type);
/* Bytes of one stream buffer when streaming in `format`, and how many such
 * buffers the library keeps queued at once */
int CameraGetStreamBuffers(int dev, int* size, int* count, int format);
/* Share of its link's bandwidth the device's stream may take, in percent:
 * 1 to 100, or 0 for no limit of the library's making. USB3 Vision: the
 * device link throughput limit; GigE Vision: the delay between packets.
 * Other links accept it without effect and read 0. */
int CameraSetLinkShare(int dev, int percent);
int CameraGetLinkShare(int dev, int* percent);

/* The device's own feature tree (GenICam on a real camera), flattened in the
 * tree's order: every feature comes after the category holding it, one level
 * deeper. Writing a saved set back in this order lets a feature that selects
 * or enables others (a selector, a mode) come before them. */
enum {
    KORVID2_FEATURE_CATEGORY = 0,
    KORVID2_FEATURE_INTEGER = 1,
    KORVID2_FEATURE_FLOAT = 2,
    KORVID2_FEATURE_BOOLEAN = 3,
    KORVID2_FEATURE_ENUMERATION = 4,
    KORVID2_FEATURE_STRING = 5,
    KORVID2_FEATURE_COMMAND = 6,
    KORVID2_FEATURE_OTHER = 7
};
enum {
    KORVID2_ACCESS_NONE = 0,     /* not available now */
    KORVID2_ACCESS_READ = 1,
    KORVID2_ACCESS_WRITE = 2,
    KORVID2_ACCESS_READ_WRITE = 3
};
typedef struct Korvid2Feature {
    char name[128];
    char unit[32];
    int type;                    /* KORVID2_FEATURE_* */
    int access;                  /* KORVID2_ACCESS_* */
    int depth;                   /* 0 for the root's own features */
    int hasRange;                /* minimum and maximum hold (numbers only) */
    double minimum;
    double maximum;
} Korvid2Feature;

int CameraGetFeatureCount(int dev, int* count);
int CameraGetFeature(int dev, int index, Korvid2Feature* feature);
/* A feature's value as text: an enumeration's entry name, a boolean's
 * "true" or "false"; cut to fit `length` bytes with the terminating zero */
int CameraGetFeatureValue(int dev, const char* name, char* buffer, int length);
/* Sets a feature from its text; the device decides what it takes. A refused
 * value returns KORVID2_ERR_ARGUMENT and, when `message` is not null, the
 * device's reason in it (cut to `length` bytes) */
int CameraSetFeatureValue(int dev, const char* name, const char* value, char* message, int length);

/* Hardware trigger of snap mode. The sources are the camera's own names
 * ("Software", "Line0", ...); the delay is CameraSetDelay's. */
enum {
    KORVID2_TRIGGER_RISING = 0,
    KORVID2_TRIGGER_FALLING = 1
};
int CameraGetTriggerSourceCount(int dev, int* count);
/* Both name texts end with a zero, cut to fit `length` bytes */
int CameraGetTriggerSourceName(int dev, int index, char* buffer, int length);
int CameraGetTriggerSource(int dev, char* buffer, int length);
int CameraSetTriggerSource(int dev, const char* name);
int CameraSetTriggerActivation(int dev, int activation);
int CameraGetTriggerActivation(int dev, int* activation);
/* When the trigger that the frame last queried on this device answered came,
 * in microseconds of the host's monotonic clock; 0 when no trigger started it.
 * Frames of one trigger on several cameras carry the same moment, give or
 * take how closely the camera can tell (a real camera: the frame's arrival). */
int CameraGetFrameTrigger(int dev, unsigned long long* microseconds);
/* One pulse on the input line "Line0", for the cameras in snap mode with that
 * line as trigger source. Only the simulated cameras share a line this host can
 * drive; a real line is wired to its PLC, and this returns KORVID2_ERR_DEVICE. */
int CameraPulseLine(void);

#ifdef __cplusplus
}
#endif

#endif
